#include "WindowDriver.h"

#include "MDIMain.h"
#include "Prompt.h"
#include "UserSession.h"
#include "clsMaskEdBox.h"

#include <QAbstractItemModel>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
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

void WindowDriver::answer(Prompt::Button button) { Prompt::pushAnswer(button); }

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

namespace {

// The controls a clerk sees and reads: the window's own, not the parts that
// Qt builds inside a combo box, a list or a tab bar.
bool isControl(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || !parent)
        return false;
    if (qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent)
        || qobject_cast<const QTabBar *>(parent) || qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()))
        return false;
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QGroupBox *>(w)
           || qobject_cast<const QAbstractScrollArea *>(w);
}

// The width a caption needs to be read whole; 0 when the control shows none.
int neededWidth(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
            return 0;
        return label->sizeHint().width();
    }
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
        return static_cast<const QAbstractButton *>(w)->text().isEmpty() ? 0 : w->sizeHint().width();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        return text.isEmpty() ? 0 : button->fontMetrics().horizontalAdvance(text) + 4;
    }
    return 0;
}

void collectFaults(QWidget *window, QStringList &faults)
{
    QList<QWidget *> shown;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (isControl(w) && w->isVisibleTo(window))
            shown << w;
    for (QWidget *w : shown) {
        if (const int needed = neededWidth(w); needed > w->width() + 1)
            faults << QStringLiteral("%1 shows %2 of the %3 pixels its caption needs")
                          .arg(w->objectName())
                          .arg(w->width())
                          .arg(needed);
    }
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            QWidget *a = shown[i];
            QWidget *b = shown[j];
            if (a->parentWidget() != b->parentWidget())
                continue;
            const QRect both = a->geometry().intersected(b->geometry());
            if (both.width() > 2 && both.height() > 2) {
                const QString fault = QStringLiteral("%1 and %2 cover one another").arg(a->objectName(), b->objectName());
                if (!faults.contains(fault))
                    faults << fault;
            }
        }
}

} // namespace

QStringList WindowDriver::layoutFaults(QWidget *window)
{
    QStringList faults;
    QCoreApplication::processEvents();
    collectFaults(window, faults);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QCoreApplication::processEvents();
            collectFaults(window, faults);
        }
        tabs->setCurrentIndex(shown);
    }
    return faults;
}
