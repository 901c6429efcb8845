#include "Prompt.h"

#include "Global.h"

#include <QApplication>
#include <QDialog>
#include <QQueue>

namespace {
struct ScriptState {
    bool active = false;
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<std::function<int(QDialog *)>> modalHandlers;
    QList<Prompt::Shown> shown;
    std::function<void(const Prompt::Shown &)> look;
};

ScriptState &state()
{
    static ScriptState s;
    return s;
}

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

// What an unscripted prompt answers in scripted mode: the cautious choice.
QMessageBox::StandardButton cautiousAnswer(QMessageBox::StandardButtons buttons)
{
    for (auto b : {QMessageBox::Ok, QMessageBox::No, QMessageBox::Cancel})
        if (buttons.testFlag(b))
            return b;
    return QMessageBox::NoButton;
}
} // namespace

QMessageBox::StandardButton Prompt::show(const QString &text, const QString &title, Icon icon,
                                         QMessageBox::StandardButtons buttons, QWidget *parent)
{
    const QString caption = title.isEmpty() ? Global::AppTitle() : title;
    auto &s = state();
    if (s.active) {
        Shown entry{text, caption, icon, buttons, QMessageBox::NoButton};
        if (!s.answers.isEmpty()) {
            entry.answer = s.answers.dequeue();
        } else {
            entry.answer = cautiousAnswer(buttons);
            if (buttons != QMessageBox::Ok)
                qWarning("Unscripted prompt answered by default: %s", qPrintable(text));
        }
        s.shown.append(entry);
        if (s.look)
            s.look(entry);
        return entry.answer;
    }
    QMessageBox box(toBoxIcon(icon), caption, text, buttons,
                    parent ? parent : QApplication::activeWindow());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void Prompt::info(const QString &text, const QString &title, Icon icon)
{
    show(text, title, icon, QMessageBox::Ok);
}

bool Prompt::yesNo(const QString &text, const QString &title, Icon icon)
{
    return show(text, title, icon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

int Prompt::execModal(QDialog *dialog)
{
    auto &s = state();
    if (s.active) {
        if (s.modalHandlers.isEmpty()) {
            qWarning("Unscripted modal window rejected: %s", qPrintable(dialog->objectName()));
            return QDialog::Rejected;
        }
        auto handler = s.modalHandlers.dequeue();
        return handler(dialog);
    }
    return dialog->exec();
}

void Prompt::beginScript()
{
    auto &s = state();
    s = ScriptState{};
    s.active = true;
}

void Prompt::endScript()
{
    state() = ScriptState{};
}

bool Prompt::isScripted() { return state().active; }

void Prompt::pushAnswer(QMessageBox::StandardButton answer) { state().answers.enqueue(answer); }

void Prompt::pushModalHandler(std::function<int(QDialog *)> handler)
{
    state().modalHandlers.enqueue(std::move(handler));
}

void Prompt::whileShown(std::function<void(const Shown &)> look) { state().look = std::move(look); }

QList<Prompt::Shown> Prompt::shown() { return state().shown; }

QList<Prompt::Shown> Prompt::takeShown()
{
    QList<Shown> out;
    out.swap(state().shown);
    return out;
}

QStringList Prompt::shownTexts()
{
    QStringList out;
    for (const auto &e : state().shown)
        out << e.text;
    return out;
}

int Prompt::pendingAnswers() { return state().answers.size(); }
