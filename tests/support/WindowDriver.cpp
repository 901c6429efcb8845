#include "WindowDriver.h"

#include "KeyboardRules.h"
#include "GlobalUi.h"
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
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QHash>
#include <QTextDocument>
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
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QtTest/qtestspontaneevent.h>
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
    KeyboardRules::install();
    UserSession::setProvider([] { return static_cast<UserSession *>(&adminSession()); });
    MDIMain::setCommandLine(QString());
    m_main = std::make_unique<MDIMain>();
    m_main->show();
    useClerkScreen();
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

void WindowDriver::Host::useClerkScreen()
{
    m_main->setWindowState(Qt::WindowNoState);
    m_main->setGeometry(0, 0, 1366, 768 - 40 - 23);
    QCoreApplication::processEvents();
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

void WindowDriver::Host::toolbarKey(const QString &key)
{
    auto *bar = m_main->findChild<QToolBar *>(QStringLiteral("opBar"));
    QAction *action = bar ? bar->findChild<QAction *>(key) : nullptr;
    QVERIFY2(action, qPrintable(QStringLiteral("no toolbar button ") + key));
    // The tip reads "Next Record (Alt+Right)".
    const QString tip = action->toolTip();
    const QKeySequence sequence(tip.mid(tip.lastIndexOf(u'(') + 1).chopped(1), QKeySequence::NativeText);
    QVERIFY2(!sequence.isEmpty(), qPrintable(QStringLiteral("no key in the tip ") + tip));
    QWidget *focus = QApplication::focusWidget();
    QTest::keySequence(focus ? focus : m_main.get(), sequence);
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

void WindowDriver::pressKeyboard(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWindow *keyboard = QGuiApplication::focusWindow();
    QVERIFY2(keyboard, "no window holds the keyboard");
    // The desktop stamps a key with its time in milliseconds: a key pressed
    // again never shares the millisecond of its release, as the repeats of
    // a key held down do.
    QThread::msleep(1);
    QTest::keyClick(keyboard, key, modifiers);
}

void WindowDriver::keyboardEvent(QEvent::Type type, Qt::Key key, quint64 at, bool marked, QWidget *main)
{
    if (QWindow *had = QGuiApplication::focusWindow(); main && (!had || !had->isVisible()))
        keyboardBackTo(main);
    QWindow *keyboard = QGuiApplication::focusWindow();
    // With no window of the program holding it, the key goes to another program.
    if (!keyboard)
        return;
    const QString text = key == Qt::Key_Escape ? QString(QChar(27)) : QString();
    if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(keyboard, at, key, Qt::NoModifier, text, marked))
        return;
    QKeyEvent event(type, key, Qt::NoModifier, text, marked);
    event.setTimestamp(at);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(keyboard, &event);
    QCoreApplication::processEvents();
}

void WindowDriver::holdKey(Qt::Key key, Repeats how, QWidget *main, int repeats)
{
    // The desktop's clock, well apart from the times of the other keys: the
    // first repeat after half a second, then thirty a second.
    static quint64 clock = quint64(1) << 32;
    clock += 60000;
    quint64 at = clock;
    // The window may go with the key (what the key must not do).
    const QPointer<QWidget> back(main);
    keyboardEvent(QEvent::KeyPress, key, at, false, back);
    for (int i = 0; i < repeats; ++i) {
        at += i == 0 ? 500 : 33;
        if (how != Repeats::PressesOnly)
            keyboardEvent(QEvent::KeyRelease, key, at, how == Repeats::Marked, back);
        keyboardEvent(QEvent::KeyPress, key, at, how == Repeats::Marked, back);
    }
    keyboardEvent(QEvent::KeyRelease, key, at + 20, false, back);
}

void WindowDriver::keyboardBackTo(QWidget *main)
{
    QWindow *window = main->windowHandle();
    if (QGuiApplication::focusWindow() == window)
        return;
    window->requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), window);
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

// The text as a label shows it: rich text read as the words it shows.
QString shownText(const QLabel *label)
{
    const QString text = label->text();
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return text;
}

// Where the text of a control is drawn, in its parent's coordinates; empty
// when it shows none.
QRect textRect(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        // A picture is drawn where a text would be.
        if (const QPixmap picture = label->pixmap(); !picture.isNull())
            return QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                       picture.deviceIndependentSize().toSize(), label->contentsRect())
                .translated(label->pos());
        if (label->text().isEmpty())
            return {};
        QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        int flags = int(label->alignment()) | Qt::TextShowMnemonic;
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
        return label->fontMetrics().boundingRect(room, flags, shownText(label)).translated(label->pos());
    }
    if (const auto *box = qobject_cast<const QCheckBox *>(w); box || qobject_cast<const QRadioButton *>(w)) {
        const auto *button = static_cast<const QAbstractButton *>(w);
        if (button->text().isEmpty())
            return {};
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(
            box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
        return button->fontMetrics()
            .boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, button->text())
            .translated(button->pos());
    }
    return {};
}

// Where a group box draws its title, in its own coordinates; empty when none.
QRect titleRect(const QGroupBox *box)
{
    if (box->title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
}

// The part of a container that its controls may take: within its edges, a
// window's wider than a frame's, and below a group box's title.
QRect roomIn(const QWidget *container, const QWidget *window)
{
    const int margin = container == window ? 6 : 2;
    QRect room = container->rect().adjusted(margin, margin, -margin, -margin);
    if (const auto *box = qobject_cast<const QGroupBox *>(container); box && !box->title().isEmpty())
        room.setTop(std::max(room.top(), titleRect(box).bottom() + 1));
    return room;
}

// The least room between a text and the next text or control, in pixels: less
// and the two read as one.
constexpr int kGap = 3;

void addFault(QStringList &faults, const QString &fault)
{
    if (!faults.contains(fault))
        faults << fault;
}

// Where the line of text of a one-line box stands: its baseline, in its
// parent's coordinates, as the box draws it.
int baselineOf(const QLineEdit *box)
{
    QStyleOptionFrame panel;
    panel.initFrom(box);
    panel.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, box) : 0;
    const QRect room = box->style()->subElementRect(QStyle::SE_LineEditContents, &panel, box)
                           .marginsRemoved(box->textMargins());
    const QFontMetrics metrics = box->fontMetrics();
    int top = room.y() + (room.height() - metrics.height() + 1) / 2;
    if (box->alignment() & Qt::AlignTop)
        top = room.y() + 1;
    else if (box->alignment() & Qt::AlignBottom)
        top = room.bottom() - metrics.height();
    return box->y() + top + metrics.ascent();
}

// The same for the first line of a label, whatever it shows now.
int baselineOf(const QLabel *label)
{
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QRect line = QStyle::alignedRect(label->layoutDirection(), label->alignment() | Qt::AlignLeft,
                                           QSize(room.width(), label->fontMetrics().height()), room);
    return label->y() + line.top() + label->fontMetrics().ascent();
}

// A label that shows the name of a code: on the information-tip colour,
// framed as a box, or ready to wrap a long name.
bool showsAName(const QLabel *label)
{
    if (!label->pixmap().isNull())
        return false;
    const bool tip = label->autoFillBackground()
                     && (label->backgroundRole() == QPalette::ToolTipBase
                         || label->palette().color(QPalette::Window) == label->palette().color(QPalette::ToolTipBase));
    return tip || label->frameShape() != QFrame::NoFrame || (label->wordWrap() && label->text().isEmpty());
}

// The name beside a code stands on the line of the code in its box: the
// box at its left whose row it shares.
void collectNameFaults(const QList<QWidget *> &shown, QStringList &faults)
{
    for (QWidget *w : shown) {
        const auto *name = qobject_cast<const QLabel *>(w);
        if (!name || !showsAName(name))
            continue;
        const QLineEdit *code = nullptr;
        for (QWidget *other : shown)
            if (auto *box = qobject_cast<const QLineEdit *>(other); box && box->parentWidget() == name->parentWidget()
                && box->geometry().right() < name->x() && box->y() <= name->geometry().bottom()
                && name->y() <= box->geometry().bottom() && (!code || box->x() > code->x()))
                code = box;
        if (!code)
            continue;
        if (const int off = baselineOf(name) - baselineOf(code); std::abs(off) > 1)
            addFault(faults, QStringLiteral("%1 stands %2 px %3 the line of %4")
                                 .arg(name->objectName())
                                 .arg(std::abs(off))
                                 .arg(off < 0 ? QStringLiteral("above") : QStringLiteral("below"), code->objectName()));
    }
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
        const QRect text = textRect(w);
        // A text taller than its control is cut at its foot.
        if (!text.isEmpty() && text.bottom() > w->geometry().bottom() + 1)
            addFault(faults, QStringLiteral("%1 shows its text cut at its foot").arg(w->objectName()));
        // Nothing, and no text, reaches the edge of the frame, page or window
        // that holds it.
        QWidget *container = w->parentWidget();
        const bool isPage = qobject_cast<const QStackedWidget *>(container->parentWidget()) != nullptr;
        // A control that fills its container from edge to edge (a grid in its
        // window) has to stay within it only.
        const QRect whole = container->rect();
        const bool fills = (w->x() <= whole.left() && w->geometry().right() >= whole.right())
                           || (w->y() <= whole.top() && w->geometry().bottom() >= whole.bottom());
        const QRect room = fills ? whole : roomIn(container, window);
        const QRect drawn = text.isEmpty() || qobject_cast<const QGroupBox *>(w) ? w->geometry() : text;
        if ((container == window || isPage || qobject_cast<const QGroupBox *>(container)
             || qobject_cast<const QFrame *>(container))
            && !room.contains(drawn.intersected(w->geometry().united(text))))
            addFault(faults, QStringLiteral("%1 is cut at the edge of %2").arg(w->objectName(), container->objectName()));
    }
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            QWidget *a = shown[i];
            QWidget *b = shown[j];
            if (a->parentWidget() != b->parentWidget())
                continue;
            const QRect both = a->geometry().intersected(b->geometry());
            if (both.width() > 0 && both.height() > 0) {
                addFault(faults, QStringLiteral("%1 and %2 cover one another").arg(a->objectName(), b->objectName()));
                continue;
            }
            // A text drawn up to its neighbour runs into it: into its text,
            // when it shows one, else into the control itself.
            for (const auto &[from, to] : {std::pair{a, b}, std::pair{b, a}}) {
                const QRect text = textRect(from);
                // A picture may stand close to its box, but not on it.
                const auto *picture = qobject_cast<const QLabel *>(from);
                const int gap = picture && !picture->pixmap().isNull() ? 1 : kGap;
                // A check box or an option is its box and its text.
                QRect other = textRect(to);
                if (other.isEmpty())
                    other = to->geometry();
                else if (qobject_cast<const QAbstractButton *>(to))
                    other = QRect(to->geometry().topLeft(), QPoint(other.right(), to->geometry().bottom()));
                if (!text.isEmpty() && text.adjusted(-gap, -gap, gap, gap).intersects(other))
                    addFault(faults, QStringLiteral("%1 runs into %2").arg(from->objectName(), to->objectName()));
            }
        }
    collectNameFaults(shown, faults);
    // No control stands on a group box's title.
    for (QWidget *w : shown)
        if (const auto *box = qobject_cast<const QGroupBox *>(w))
            for (QWidget *inside : shown)
                if (inside->parentWidget() == box && inside->geometry().intersects(titleRect(box)))
                    addFault(faults, QStringLiteral("%1 covers the title of %2").arg(inside->objectName(), box->objectName()));
}

// The window's title, cut short by the frame around it: a child window's
// title bar in the work area as the style lays it out beside its icon and
// buttons; a window of its own, whose title bar the window manager draws, by
// the width its caption needs there.
void collectTitleFaults(QWidget *window, QStringList &faults)
{
    const QString title = window->windowTitle();
    if (title.isEmpty())
        return;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        QStyleOptionTitleBar option;
        option.initFrom(frame);
        option.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame));
        option.text = title;
        option.icon = frame->windowIcon();
        option.titleBarFlags = frame->windowFlags();
        option.titleBarState = int(frame->windowState()) | int(QStyle::State_Active);
        option.subControls = QStyle::SC_All;
        const QRect room = frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, frame);
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        const int needed = QFontMetrics(bold).horizontalAdvance(title);
        if (needed > room.width())
            faults << QStringLiteral("the title bar shows %1 of the %2 pixels its title needs").arg(room.width()).arg(needed);
    } else if (window->isWindow() && Global::CaptionWidth(window) > window->width()) {
        faults << QStringLiteral("the window is %1 of the %2 pixels its title needs")
                      .arg(window->width())
                      .arg(Global::CaptionWidth(window));
    }
}

} // namespace

void WindowDriver::forEveryPage(QWidget *window, const std::function<void()> &visit)
{
    QCoreApplication::processEvents();
    visit();
    QHash<QTabWidget *, int> shown;
    const auto tabControls = window->findChildren<QTabWidget *>();
    for (QTabWidget *tabs : tabControls)
        shown.insert(tabs, tabs->currentIndex());
    for (QTabWidget *tabs : tabControls) {
        // The pages that hold a tab control within a page come forward first.
        for (QWidget *w = tabs; w && w != window; w = w->parentWidget())
            if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget()))
                if (auto *outer = qobject_cast<QTabWidget *>(stack->parentWidget()))
                    outer->setCurrentWidget(w);
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QCoreApplication::processEvents();
            visit();
        }
    }
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        it.key()->setCurrentIndex(it.value());
}

QStringList WindowDriver::layoutFaults(QWidget *window)
{
    QStringList faults;
    collectTitleFaults(window, faults);
    forEveryPage(window, [window, &faults] { collectFaults(window, faults); });
    return faults;
}

QStringList WindowDriver::outOfFrame(QWidget *window)
{
    QStringList faults;
    const auto check = [window, &faults] {
        // What the window's frame and the work area around it let the clerk
        // see of the window, in the window's coordinates: the window cut by
        // each of its holders, a child window's frame within its borders.
        QRect shown = window->rect();
        QPoint origin;
        for (const QWidget *w = window; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
            origin += w->pos();
            const QWidget *holder = w->parentWidget();
            const QRect room = qobject_cast<const QMdiSubWindow *>(holder) ? holder->contentsRect() : holder->rect();
            shown &= room.translated(-origin);
        }
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!isControl(w) || !w->isVisible())
                continue;
            const QRect place(w->mapTo(window, QPoint(0, 0)), w->size());
            if (!shown.contains(place))
                addFault(faults, QStringLiteral("%1 (%2,%3 %4x%5) leaves the frame (%6,%7 %8x%9)")
                                     .arg(w->objectName())
                                     .arg(place.x())
                                     .arg(place.y())
                                     .arg(place.width())
                                     .arg(place.height())
                                     .arg(shown.x())
                                     .arg(shown.y())
                                     .arg(shown.width())
                                     .arg(shown.height()));
        }
    };
    forEveryPage(window, check);
    return faults;
}
