#include "SecurityWindow.h"

#include "ChildWindow.h"
#include "EscapeKey.h"
#include "MDIMain.h"
#include "Prompt.h"

#include <QComboBox>
#include <QLabel>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

SecurityWindow::SecurityWindow(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    EscapeKey::closes(this);
}

void SecurityWindow::showToolbar()
{
    if (MDIMain *main = MDIMain::current())
        main->pro_Activate(true);
}

void SecurityWindow::unload() { ChildWindow::close(this); }

void SecurityWindow::refuse(const QString &message, QWidget *box)
{
    Prompt::info(message);
    box->setFocus();
}

bool SecurityWindow::confirmDelete()
{
    return Prompt::yesNo(QStringLiteral("Do you want to delete the record?"), QStringLiteral("Confirm Deletion"),
                         Prompt::Icon::Question);
}

void SecurityWindow::showFlag(QComboBox *list, const QString &value)
{
    list->setCurrentIndex(list->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void SecurityWindow::setLookupPicture(QLabel *picture)
{
    picture->setPixmap(picture->style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
}

void SecurityWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        place();
    }
}

void SecurityWindow::place()
{
    QMdiSubWindow *frame = ChildWindow::frameOf(this);
    if (!frame)
        return;
    ChildWindow::useDialogFrame(frame);
    frame->move(0, 0);
    if (QMdiArea *area = frame->mdiArea()) {
        connect(area, &QMdiArea::subWindowActivated, this, [this, frame](QMdiSubWindow *active) {
            if (active == frame)
                Form_Activate();
        });
        if (area->activeSubWindow() == frame)
            Form_Activate();
    }
}
