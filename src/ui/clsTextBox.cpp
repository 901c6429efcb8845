#include "clsTextBox.h"

#include "Global.h"
#include "GlobalUi.h"
#include "HelpLookup.h"
#include "KeyboardRules.h"
#include "Prompt.h"
#include "StatusBar.h"
#include "WindowContract.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <utility>

namespace {

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Kinds whose filter can refuse or change a character.
bool filters(int kind)
{
    return kind == clsTextBox::Digits || kind == clsTextBox::Decimal || kind == clsTextBox::UpperCase
           || kind == clsTextBox::SignedDecimal;
}

// What the status bar says when a number found through its lookup is typed into.
const QString &lookupHint()
{
    static const QString hint = QStringLiteral("This number cannot be typed: press F2, or click its picture, to find "
                                               "a return.");
    return hint;
}

void makeBold(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

clsTextBox::clsTextBox(QObject *parent)
    : QObject(parent)
{
}

// Character codes up to 27 (Backspace, Enter, Escape, the clipboard keys) and
// Delete are keys, not typed characters.
bool clsTextBox::IsTypedChar(QChar c) { return c.unicode() > 27 && c.unicode() != 127; }

bool clsTextBox::IsNavigationKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool clsTextBox::FilterChar(int kind, QChar &c, const QString &remaining)
{
    const QChar dot = QLatin1Char('.');
    const QChar minus = QLatin1Char('-');
    switch (kind) {
    case Digits:
        return isDigit(c);
    case Decimal:
        if (c == dot)
            return !remaining.contains(dot);
        return isDigit(c);
    case UpperCase:
        c = c.toUpper();
        return true;
    case SignedDecimal:
        if (c == dot)
            return !remaining.contains(dot);
        if (c == minus)
            return !remaining.contains(minus);
        return isDigit(c);
    default:
        return true;
    }
}

QString clsTextBox::RemainingText(const QLineEdit *box)
{
    const QString text = box->text();
    if (!box->hasSelectedText())
        return text;
    const int start = box->selectionStart();
    return text.left(start) + text.mid(start + box->selectedText().size());
}

QString clsTextBox::FilterText(int kind, const QString &text, const QString &remaining)
{
    QString accepted;
    for (QChar c : text) {
        if (!IsTypedChar(c))
            continue;
        if (FilterChar(kind, c, remaining + accepted))
            accepted += c;
    }
    return accepted;
}

bool clsTextBox::IsLeaving(const QFocusEvent *event)
{
    // A popup menu or another application taking over is no move to another control.
    return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
}

QWidget *clsTextBox::OwnerWindow(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    }
    return nullptr;
}

void clsTextBox::ImageCtl(QWidget *picture)
{
    Attach(this, m_img, picture);
}

void clsTextBox::HelpCode(int code)
{
    m_helpCode = code;
    keepTabStopForLookup();
}

void clsTextBox::keepTabStopForLookup()
{
    if (m_txt)
        KeyboardRules::keepTabStop(m_txt, m_helpCode != 0);
}

void clsTextBox::LabelCtl(QLabel *label)
{
    m_lbl = label;
    if (m_lbl)
        makeBold(m_lbl);
}

void clsTextBox::LabelTextCtl(QLineEdit *nameBox)
{
    m_lbltxt = nameBox;
    if (m_lbltxt)
        makeBold(m_lbltxt);
}

void clsTextBox::TextBoxCtl(QLineEdit *box)
{
    if (m_txt)
        disconnect(m_txt, nullptr, this, nullptr);
    TextBoxCtl(static_cast<QPlainTextEdit *>(nullptr));
    Attach(this, m_txt, box);
    m_boxObject = box;
    if (!m_txt)
        return;
    makeBold(m_txt);
    keepTabStopForLookup();
    m_hasFocus = m_txt->hasFocus();
    // A text the window writes into the box (before the wrapper came, by a
    // load, by a new record) is the text the box was last checked with: a
    // code typed over it afterwards is checked when the box is left, even
    // when it equals an earlier entry. The box signals an edit of the user
    // just before the change itself.
    m_lastValidated = m_txt->text();
    m_nameUnread = false;
    m_typed = false;
    m_typedSinceLeave = false;
    connect(m_txt, &QLineEdit::textEdited, this, [this] { m_userEdit = true; });
    connect(m_txt, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_userEdit) {
            m_lastValidated = text;
            m_nameUnread = false;
        }
        m_typed = m_userEdit;
        m_typedSinceLeave = m_userEdit;
        m_userEdit = false;
    });
}

void clsTextBox::TextBoxCtl(QPlainTextEdit *box)
{
    Attach(this, m_txt, static_cast<QLineEdit *>(nullptr));
    // Mouse, context-menu and drag events of a multi-line box reach its viewport.
    if (m_memo)
        m_memo->viewport()->removeEventFilter(this);
    Attach(this, m_memo, box);
    m_boxObject = box;
    m_viewportObject = box ? box->viewport() : nullptr;
    m_helpCondition.clear();
    if (!m_memo)
        return;
    m_memo->viewport()->installEventFilter(this);
    makeBold(m_memo);
    m_hasFocus = m_memo->hasFocus();
}

QWidget *clsTextBox::box() const
{
    return m_txt ? static_cast<QWidget *>(m_txt.data()) : m_memo.data();
}

QString clsTextBox::boxText() const
{
    return m_txt ? m_txt->text() : m_memo ? m_memo->toPlainText() : QString();
}

QString clsTextBox::remainingText() const
{
    if (m_txt)
        return RemainingText(m_txt);
    const QTextCursor cursor = m_memo->textCursor();
    const QString text = m_memo->toPlainText();
    return text.left(cursor.selectionStart()) + text.mid(cursor.selectionEnd());
}

void clsTextBox::insertText(const QString &text)
{
    if (m_txt)
        m_txt->insert(text);
    else
        m_memo->insertPlainText(text);
}

bool clsTextBox::isWatched(const QObject *watched) const
{
    if (!watched || (watched != m_boxObject && watched != m_viewportObject))
        return false;
    // A box being destroyed still sends events (the focus leaving it), but
    // it is no longer a line edit or text edit: they are left alone.
    const QObject *boxObject = watched == m_viewportObject ? watched->parent() : watched;
    return qobject_cast<const QLineEdit *>(boxObject) || qobject_cast<const QPlainTextEdit *>(boxObject);
}

bool clsTextBox::eventFilter(QObject *watched, QEvent *event)
{
    if (m_img && watched == m_img) {
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (!press && event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Taking the press makes the release come here too: press and release
        // on the picture are its click.
        if (!press && m_img->rect().contains(mouse->position().toPoint()))
            runLookup();
        return true;
    }
    if (!isWatched(watched))
        return false;
    QWidget *const b = box();

    switch (event->type()) {
    case QEvent::KeyPress:
        return watched == b && keyPress(static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
        if (watched != b)
            return false;
        // The box takes the focus its own way first; the selection comes after.
        m_hasFocus = true;
        static_cast<QObject *>(b)->event(event);
        gotFocus();
        return true;
    case QEvent::FocusOut: {
        if (watched != b)
            return false;
        static_cast<QObject *>(b)->event(event);
        if (m_hasFocus && IsLeaving(static_cast<QFocusEvent *>(event))) {
            m_hasFocus = false;
            // The hint speaks of this box only.
            if (gStatusBar().Message() == lookupHint())
                gStatusBar().setMessage(QString());
            // A window being closed is not checked any more.
            if (b->isVisible())
                lostFocus();
        }
        return true;
    }
    case QEvent::ContextMenu:
        return filters(m_textType) && contextMenu(static_cast<QContextMenuEvent *>(event));
    case QEvent::InputMethod: {
        // Text composed through an input method is typed text as well.
        auto *composed = static_cast<QInputMethodEvent *>(event);
        const QString commit = composed->commitString();
        if (watched != b || commit.isEmpty() || b->property("readOnly").toBool())
            return false;
        WindowContract::setDirty(OwnerWindow(b), true);
        const QString accepted = filters(m_textType) ? FilterText(m_textType, commit, remainingText()) : commit;
        if (accepted == commit)
            return false;
        QInputMethodEvent filtered(composed->preeditString(), composed->attributes());
        filtered.setCommitString(accepted, composed->replacementStart(), composed->replacementLength());
        static_cast<QObject *>(b)->event(&filtered);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Dropped text is taken only when the filter would let all of it through.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (filters(m_textType) && drag->mimeData()->hasText()
            && FilterText(m_textType, drag->mimeData()->text(), remainingText()) != drag->mimeData()->text()) {
            drag->ignore();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// The box's own menu, its Paste going through the filter as well.
bool clsTextBox::contextMenu(QContextMenuEvent *event)
{
    QMenu *menu = m_txt ? m_txt->createStandardContextMenu() : m_memo->createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")
            || action->text().startsWith(QLineEdit::tr("&Paste"))) {
            action->disconnect(box());
            connect(action, &QAction::triggered, this, &clsTextBox::pasteFiltered);
        }
    }
    menu->popup(event->globalPos());
    return true;
}

bool clsTextBox::keyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2)
        runLookup();
    if (box() && event->matches(QKeySequence::Paste)) {
        pasteFiltered();
        return true;
    }
    Global::HandleNavigationKey(event->key());
    if (IsNavigationKey(event->key()))
        return true;

    // Control with a letter is a command (copy, select all), not typing.
    const auto modifiers = event->modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier))
        return false;
    const QString text = event->text();
    if (text.isEmpty() || !box() || !IsTypedChar(text.front()))
        return false;
    WindowContract::setDirty(OwnerWindow(box()), true);
    if (m_isPrimary && m_helpCode != 0 && box()->property("readOnly").toBool())
        gStatusBar().setMessage(lookupHint());
    if (!filters(m_textType))
        return false;
    if (text.size() == 1) {
        QChar c = text.front();
        if (!FilterChar(m_textType, c, remainingText()))
            return true;
        if (c == text.front())
            return false;
    }
    insertFiltered(text);
    return true;
}

void clsTextBox::insertFiltered(const QString &text)
{
    // insert() would write into a read-only box as well.
    if (box()->property("readOnly").toBool())
        return;
    const QString accepted = FilterText(m_textType, text, remainingText());
    if (!accepted.isEmpty())
        insertText(accepted);
}

void clsTextBox::pasteFiltered()
{
    if (!box() || box()->property("readOnly").toBool())
        return;
    const QString clip = QGuiApplication::clipboard()->text();
    if (filters(m_textType))
        insertFiltered(clip);
    else if (m_txt)
        m_txt->paste();
    else
        m_memo->paste();
}

void clsTextBox::gotFocus()
{
    // A multi-line box gets the caret after its text, any other its text selected.
    if (m_memo)
        m_memo->moveCursor(QTextCursor::End);
    else
        Global::SelectAllText(m_txt);
}

void clsTextBox::lostFocus() { leave(); }

void clsTextBox::KeepEntry()
{
    m_lastValidated = boxText();
    m_typedSinceLeave = false;
    m_nameUnread = false;
}

bool clsTextBox::CheckAgain()
{
    // An entry not checked yet is CheckEntry's, in its turn.
    if (m_isPrimary || m_inHandler || !box() || boxText() != m_lastValidated)
        return true;
    return leave(true);
}

bool clsTextBox::CheckEntry()
{
    if (m_isPrimary || m_inHandler || !box())
        return true;
    // An address refused on leaving counts as checked; a save checks it again.
    if (m_textType == Email && boxText() == m_lastValidated && !emailAccepted())
        return false;
    return leave();
}

bool clsTextBox::emailAccepted()
{
    QString message;
    if (boxText().isEmpty() || Global::ValidateEmail(boxText(), message))
        return true;
    Prompt::show(message, QStringLiteral("Error"), Prompt::Icon::Information);
    box()->setFocus();
    return false;
}

bool clsTextBox::leave(bool again)
{
    // A message box or a focus move below must not run the check again.
    if (m_inHandler)
        return true;
    const QScopedValueRollback guard(m_inHandler, true);

    const QString text = boxText();
    const bool typedAgain = std::exchange(m_typedSinceLeave, false);
    // An entry checked already is not checked again when the focus only
    // passes through the box: a refusal is told once, and a key does not
    // read its row again over the clerk's typing. A code typed again is
    // checked again: the key's window is asked for its row once more (it
    // keeps the typing of the row it shows), and a code with a name beside
    // it gets the name as stored now, which another user may have changed
    // since. An address typed again is not: it is told once until changed.
    // An empty box keeps what stands beside it: a name box the user may type
    // into keeps the typed name when its empty code box is passed.
    const bool codeAgain = (typedAgain || again) && !text.isEmpty() && (m_isPrimary || m_lbl || m_lbltxt);
    // An entry whose name could not be read is checked again, whatever the
    // text: the name beside it is still the one it had before.
    const bool unread = std::exchange(m_nameUnread, false);
    if (text == m_lastValidated && !codeAgain && !unread)
        return true;
    m_lastValidated = text;
    if (text.isEmpty()) {
        showName(QString());
        return true;
    }
    // A refused address is told; the checks below run all the same.
    const bool accepted = m_textType != Email || emailAccepted();
    if (m_isPrimary) {
        WindowContract::call(OwnerWindow(box()), "Pro_GetData");
        return accepted;
    }
    if (m_lbl) {
        const Named named = checkName([this](const QString &name) { m_lbl->setText(name); });
        if (named != Named::Shown) {
            // The name box shows no name for a refused code; one message is
            // enough. A name that could not be read changes nothing.
            if (m_lbltxt && named == Named::Refused)
                m_lbltxt->clear();
            return false;
        }
    }
    if (m_lbltxt && checkName([this](const QString &name) { m_lbltxt->setText(name); }) != Named::Shown)
        return false;
    return accepted;
}

clsTextBox::Named clsTextBox::checkName(const std::function<void(const QString &)> &show)
{
    const QString name = modNew::GetHelpDescription(m_helpCode, boxText(), m_txt, m_helpArgs, m_helpCondition);
    if (modNew::LastLookupFailed()) {
        // The code may well have a name: say what failed, keep the entry and
        // what stands beside it (the name of the code before, perhaps the
        // record's own stored text), and check it again when the box is next
        // left; a save checks it first, and is refused until it is read.
        modNew::LastLookupError().reportRead();
        m_lastValidated.clear();
        m_nameUnread = true;
        box()->setFocus();
        return Named::Unread;
    }
    show(name);
    if (!name.isEmpty())
        return Named::Shown;
    refuseCode();
    return Named::Refused;
}

void clsTextBox::refuseCode()
{
    Prompt::show(QStringLiteral("Invalid Code"), Global::AppTitle(), Prompt::Icon::Information);
    if (m_txt)
        m_txt->clear();
    else
        m_memo->clear();
    m_lastValidated.clear();
    box()->setFocus();
}

void clsTextBox::runLookup()
{
    if (!m_txt)
        return;
    m_txt->setFocus();
    // The code chosen in the grid is the user's entry, not a text the window
    // wrote: it is checked again when the box is left.
    const QString lastValidated = m_lastValidated;
    const std::optional<QString> name = modNew::ShowLookup(m_helpCode, m_txt, m_helpCondition, m_isPrimary, m_helpArgs);
    m_lastValidated = lastValidated;
    // A lookup closed without a choice leaves the code, and the name beside
    // it, as they were: the name may be the record's own stored text.
    if (name)
        showName(*name);
}

void clsTextBox::showName(const QString &name)
{
    if (m_lbl)
        m_lbl->setText(name);
    if (m_lbltxt)
        m_lbltxt->setText(name);
}
