#include "frmlogin.h"
#include "ui_frmlogin.h"

#include "DbError.h"
#include "EscapeKey.h"
#include "MDIMain.h"
#include "Prompt.h"
#include "clsTextBox.h"
#include "clsUserAccess.h"
#include "modNew.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

frmlogin::frmlogin(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::CustomizeWindowHint)
    , ui(std::make_unique<Ui::frmlogin>())
{
    ui->setupUi(this);
    setFixedSize(size());
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The user id takes capitals; in both boxes Enter and the arrow keys move
    // the focus. The window's own filter comes last, so it sees the keys first.
    auto *user = new clsTextBox(this);
    user->TextBoxCtl(ui->txtuser);
    user->TextType(clsTextBox::UpperCase);
    auto *pass = new clsTextBox(this);
    pass->TextBoxCtl(ui->txtpass);
    for (QWidget *w : {static_cast<QWidget *>(ui->txtuser), static_cast<QWidget *>(ui->txtpass),
                       static_cast<QWidget *>(ui->cmdLogin)})
        w->installEventFilter(this);
    connect(ui->cmdLogin, &QPushButton::clicked, this, &frmlogin::cmdLogin_Click);
    // Escape from any control leaves, which ends the program.
    EscapeKey::runs(this, [this] { close(); });

    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (!modNew::OpenConnections()) {
        m_done = true; // the program is ending with the connection's message
        return;
    }
    ui->txtpass->clear();
    ui->txtuser->setText(QStringLiteral("ADMIN"));
    m_attempt = 1;
}

frmlogin::~frmlogin() = default;

bool frmlogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == ui->cmdLogin && enter) {
            ui->cmdLogin->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmlogin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ui->cmdLogin->setFocus();
}

void frmlogin::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui->cmdLogin->setFocus();
    QWidget::changeEvent(event);
}

void frmlogin::cmdLogin_Click()
{
    if (ui->txtuser->text().trimmed().isEmpty()) {
        Prompt::show(QStringLiteral("Enter User ID."), QStringLiteral("Login"), Prompt::Icon::Warning);
        ui->txtuser->setFocus();
        return;
    }
    DbError unread;
    const QString refusal = gUserAccess().validateUser(ui->txtuser->text(), ui->txtpass->text(), &unread);
    // A user table that cannot be read is no refusal of the clerk's: told
    // in the database's words, and no attempt is spent on it.
    if (unread.isError()) {
        unread.reportRead();
        return;
    }
    if (!refusal.isEmpty()) {
        Prompt::show(refusal, QStringLiteral("Login Error"), Prompt::Icon::Warning);
        if (++m_attempt > 3) {
            Prompt::show(QStringLiteral("Sorry Try Again"), QStringLiteral("Login Error"), Prompt::Icon::Critical);
            endProgram();
        }
        return;
    }
    m_done = true;
    auto *main = new MDIMain;
    main->showMaximized();
    close();
}

void frmlogin::endProgram()
{
    m_done = true;
    close();
    modNew::EndProgram(0);
}

void frmlogin::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Leaving without a login ends the program.
    if (!m_done) {
        m_done = true;
        modNew::EndProgram(0);
    }
}
