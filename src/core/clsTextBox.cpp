#include "clsTextBox.h"

#include "Global.h"
#include "HelpLookup.h"
#include "Prompt.h"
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

namespace {

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Kinds whose filter can refuse or change a character.
bool filters(int kind)
{
    return kind == clsTextBox::Digits || kind == clsTextBox::Decimal || kind == clsTextBox::UpperCase
           || kind == clsTextBox::SignedDecimal;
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

QString clsTextBox::FilterText(int kind, const QString &text, const QLineEdit *box)
{
    const QString remaining = RemainingText(box);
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
    Attach(this, m_txt, box);
    m_helpCondition.clear();
    if (!m_txt)
        return;
    makeBold(m_txt);
    m_hasFocus = m_txt->hasFocus();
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
    if (!m_txt || watched != m_txt)
        return false;

    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
        // The box takes the focus its own way first; the selection comes after.
        m_hasFocus = true;
        static_cast<QObject *>(m_txt.data())->event(event);
        gotFocus();
        return true;
    case QEvent::FocusOut: {
        static_cast<QObject *>(m_txt.data())->event(event);
        if (m_hasFocus && IsLeaving(static_cast<QFocusEvent *>(event))) {
            m_hasFocus = false;
            // A window being closed is not checked any more.
            if (m_txt->isVisible())
                lostFocus();
        }
        return true;
    }
    case QEvent::ContextMenu: {
        if (!filters(m_textType))
            return false;
        // The menu's Paste goes through the filter as well.
        QMenu *menu = m_txt->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String("edit-paste")
                || action->text().startsWith(QLineEdit::tr("&Paste"))) {
                action->disconnect(m_txt);
                connect(action, &QAction::triggered, this, &clsTextBox::pasteFiltered);
            }
        }
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    case QEvent::InputMethod: {
        // Text composed through an input method is typed text as well.
        auto *composed = static_cast<QInputMethodEvent *>(event);
        const QString commit = composed->commitString();
        if (commit.isEmpty() || m_txt->isReadOnly())
            return false;
        WindowContract::setDirty(OwnerWindow(m_txt), true);
        const QString accepted = filters(m_textType) ? FilterText(m_textType, commit, m_txt) : commit;
        if (accepted == commit)
            return false;
        QInputMethodEvent filtered(composed->preeditString(), composed->attributes());
        filtered.setCommitString(accepted, composed->replacementStart(), composed->replacementLength());
        static_cast<QObject *>(m_txt.data())->event(&filtered);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Dropped text is taken only when the filter would let all of it through.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (filters(m_textType) && drag->mimeData()->hasText()
            && FilterText(m_textType, drag->mimeData()->text(), m_txt) != drag->mimeData()->text()) {
            drag->ignore();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool clsTextBox::keyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2)
        runLookup();
    if (m_txt && event->matches(QKeySequence::Paste)) {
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
    if (text.isEmpty() || !m_txt || !IsTypedChar(text.front()))
        return false;
    WindowContract::setDirty(OwnerWindow(m_txt), true);
    if (!filters(m_textType))
        return false;
    if (text.size() == 1) {
        QChar c = text.front();
        if (!FilterChar(m_textType, c, RemainingText(m_txt)))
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
    if (m_txt->isReadOnly())
        return;
    const QString accepted = FilterText(m_textType, text, m_txt);
    if (!accepted.isEmpty())
        m_txt->insert(accepted);
}

void clsTextBox::pasteFiltered()
{
    if (!m_txt || m_txt->isReadOnly())
        return;
    const QString clip = QGuiApplication::clipboard()->text();
    if (filters(m_textType))
        insertFiltered(clip);
    else
        m_txt->paste();
}

void clsTextBox::gotFocus()
{
    Global::SelectAllText(m_txt);
}

void clsTextBox::lostFocus()
{
    // A message box or a focus move below must not run the check again.
    if (m_inHandler)
        return;
    const QScopedValueRollback guard(m_inHandler, true);

    const QString text = m_txt->text();
    if (text == m_lastValidated)
        return;
    m_lastValidated = text;
    if (text.isEmpty()) {
        showName(QString());
        return;
    }
    if (m_textType == Email) {
        QString message;
        if (!Global::ValidateEmail(text, message)) {
            Prompt::show(message, QStringLiteral("Error"), Prompt::Icon::Information);
            m_txt->setFocus();
        }
    }
    if (m_isPrimary) {
        WindowContract::call(OwnerWindow(m_txt), "Pro_GetData");
        return;
    }
    if (m_lbl && !checkName([this](const QString &name) { m_lbl->setText(name); })) {
        // The name box shows no name for a refused code; one message is enough.
        if (m_lbltxt)
            m_lbltxt->clear();
        return;
    }
    if (m_lbltxt)
        checkName([this](const QString &name) { m_lbltxt->setText(name); });
}

bool clsTextBox::checkName(const std::function<void(const QString &)> &show)
{
    const QString name = modNew::GetHelpDescription(m_helpCode, m_txt->text(), m_txt, m_helpArgs, m_helpCondition);
    show(name);
    if (!name.isEmpty())
        return true;
    if (modNew::LastLookupFailed()) {
        // The code may well have a name: say what failed, keep the entry and
        // check it again when the box is next left.
        modNew::LastLookupError().report();
        m_lastValidated.clear();
        m_txt->setFocus();
    } else {
        refuseCode();
    }
    return false;
}

void clsTextBox::refuseCode()
{
    Prompt::show(QStringLiteral("Invalid Code"), Global::AppTitle(), Prompt::Icon::Information);
    m_txt->clear();
    m_lastValidated.clear();
    m_txt->setFocus();
}

void clsTextBox::runLookup()
{
    if (!m_txt)
        return;
    m_txt->setFocus();
    showName(modNew::ShowLookup(m_helpCode, m_txt, m_helpCondition, m_isPrimary, m_helpArgs));
}

void clsTextBox::showName(const QString &name)
{
    if (m_lbl)
        m_lbl->setText(name);
    if (m_lbltxt)
        m_lbltxt->setText(name);
}
