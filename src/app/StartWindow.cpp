#include "StartWindow.h"

#include "MDIMain.h"
#include "Prompt.h"
#include "UserSession.h"

#include <QEvent>
#include <QStringList>
#include <QTimer>

QString StartWindow::requested(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--window"));
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

StartWindow::StartWindow(QString name, QObject *parent) : QObject(parent), m_name(std::move(name)) {}

bool StartWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_done && event->type() == QEvent::Show && qobject_cast<MDIMain *>(watched)) {
        m_done = true;
        // After the main window has finished showing itself.
        QTimer::singleShot(0, this, &StartWindow::open);
    }
    return QObject::eventFilter(watched, event);
}

void StartWindow::open()
{
    MDIMain *main = MDIMain::current();
    if (!main)
        return;
    const UserSession *session = UserSession::current();
    if (!session || session->groupId().compare(QStringLiteral("ADMIN"), Qt::CaseInsensitive) != 0) {
        Prompt::show(QStringLiteral("Only a user of the group ADMIN may open %1.").arg(m_name), QString(),
                     Prompt::Icon::Warning);
        return;
    }
    main->openWindow(m_name);
}
