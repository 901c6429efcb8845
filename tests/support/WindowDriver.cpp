#include "WindowDriver.h"

#include "MDIMain.h"
#include "Prompt.h"
#include "UserSession.h"
#include "clsMaskEdBox.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// The user "ADMIN", granted every menu entry.
class AdminSession : public UserSession
{
public:
    QString userId() const override { return QStringLiteral("ADMIN"); }
    QString groupId() const override { return QStringLiteral("ADMIN"); }
    MenuRight menuRight(const QString &, const QString &, QString *) override { return MenuRight::Granted; }
    bool logout(QString *) override { return true; }
};

AdminSession &adminSession()
{
    static AdminSession session;
    return session;
}

} // namespace

WindowDriver::Host::Host()
{
    UserSession::setProvider([] { return static_cast<UserSession *>(&adminSession()); });
    MDIMain::setCommandLine(QString());
    m_main = std::make_unique<MDIMain>();
    m_main->resize(1280, 800);
    m_main->show();
    QApplication::setActiveWindow(m_main.get());
}

WindowDriver::Host::~Host()
{
    // The child windows go without their close questions.
    if (m_main) {
        for (QMdiSubWindow *sub : m_main->mdiArea()->subWindowList()) {
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            delete sub;
        }
    }
    m_main.reset();
    UserSession::setProvider({});
}

bool WindowDriver::Host::ready() const { return QTest::qWaitForWindowActive(m_main.get()); }

QWidget *WindowDriver::Host::openFromMenu(const QString &menuName)
{
    auto *action = m_main->findChild<QAction *>(menuName);
    if (!action || !action->isEnabled())
        return nullptr;
    action->trigger();
    return activeChild();
}

void WindowDriver::Host::toolbar(const QString &key)
{
    auto *bar = m_main->findChild<QToolBar *>(QStringLiteral("opBar"));
    QAction *action = bar ? bar->findChild<QAction *>(key) : nullptr;
    auto *button = action ? qobject_cast<QToolButton *>(bar->widgetForAction(action)) : nullptr;
    QVERIFY2(button, qPrintable(QStringLiteral("no toolbar button ") + key));
    QTest::mouseClick(button, Qt::LeftButton);
}

QWidget *WindowDriver::Host::activeChild() const { return m_main->activeChild(); }

QMdiSubWindow *WindowDriver::Host::frameOf(QWidget *window) const
{
    return window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
}

int WindowDriver::Host::openWindows() const { return int(m_main->mdiArea()->subWindowList().size()); }

void WindowDriver::focus(QWidget *box)
{
    box->setFocus(Qt::MouseFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
}

void WindowDriver::type(QWidget *box, const QString &text)
{
    focus(box);
    QTest::keyClicks(box, text);
}

void WindowDriver::enter(QWidget *box, const QString &text)
{
    type(box, text);
    leave(box);
}

void WindowDriver::leave(QWidget *box, bool back)
{
    QTest::keyClick(box, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
}

void WindowDriver::clickInto(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

void WindowDriver::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY2(w, "nothing has the focus");
    QTest::keyClick(w, key, modifiers);
}

void WindowDriver::answerLookup(const QString &code, QStringList *listed)
{
    Prompt::pushModalHandler([code, listed](QDialog *dialog) {
        auto *grid = dialog->findChild<QTableView *>(QStringLiteral("dbgrid"));
        if (!grid)
            return int(QDialog::Rejected);
        QAbstractItemModel *model = grid->model();
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        int chosen = -1;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString value = model->index(row, 0).data().toString();
            if (listed)
                *listed << value;
            if (chosen < 0 && value.trimmed() == code)
                chosen = row;
        }
        if (chosen < 0) {
            dialog->reject();
            return dialog->result();
        }
        grid->setCurrentIndex(model->index(chosen, 0));
        QTest::keyClick(grid, Qt::Key_Return);
        return dialog->result();
    });
}

void WindowDriver::pickFromLookup(QWidget *box, const QString &code)
{
    answerLookup(code);
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_F2);
}

void WindowDriver::answer(QMessageBox::StandardButton button) { Prompt::pushAnswer(button); }

QVariantMap WindowDriver::readRow(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
                                  const QVariant &key)
{
    QVariantMap row;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, keyColumn));
    q.addBindValue(key);
    if (!q.exec() || !q.next())
        return row;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i), q.value(i));
    return row;
}

QString WindowDriver::textOf(const QWidget *window, const char *name)
{
    if (auto *memo = child<QPlainTextEdit>(window, name))
        return memo->toPlainText();
    if (auto *label = child<QLabel>(window, name))
        return label->text();
    auto *box = child<QLineEdit>(window, name);
    if (!box)
        return QString();
    return box->inputMask().isEmpty() ? box->text() : clsMaskEdBox::Text(box);
}

void WindowDriver::setTextOf(const QWidget *window, const char *name, const QString &text)
{
    auto *box = child<QLineEdit>(window, name);
    if (!box)
        return;
    if (box->inputMask().isEmpty())
        box->setText(text);
    else
        clsMaskEdBox::SetText(box, text);
}
