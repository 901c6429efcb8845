#include "PromptBox.h"

#include "GlobalUi.h"
#include "KeyboardRules.h"
#include "Prompt.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QMessageBox>

static_assert(int(Prompt::NoButton) == int(QMessageBox::NoButton));
static_assert(int(Prompt::Ok) == int(QMessageBox::Ok));
static_assert(int(Prompt::Yes) == int(QMessageBox::Yes));
static_assert(int(Prompt::No) == int(QMessageBox::No));
static_assert(int(Prompt::Cancel) == int(QMessageBox::Cancel));

namespace {

QMessageBox::Icon toBoxIcon(Prompt::Icon icon)
{
    switch (icon) {
    case Prompt::Icon::Information: return QMessageBox::Information;
    case Prompt::Icon::Warning: return QMessageBox::Warning;
    case Prompt::Icon::Critical: return QMessageBox::Critical;
    case Prompt::Icon::Question: return QMessageBox::Question;
    case Prompt::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

Prompt::Button showBox(const Prompt::Shown &message)
{
    QMessageBox box(toBoxIcon(message.icon), message.title, message.text,
                    QMessageBox::StandardButtons(message.buttons.toInt()), QApplication::activeWindow());
    KeyboardRules::ownDialog(&box);
    // At least as wide as its whole title: a message box sizes itself by its
    // text alone, and a short text would cut a longer title.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(Global::CaptionWidth(&box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return static_cast<Prompt::Button>(box.exec());
}

} // namespace

void PromptBox::install()
{
    Prompt::setPresenter(showBox);
    Prompt::setModalRunner([](QDialog *dialog) { return dialog->exec(); });
}
