#pragma once

#include "KeyboardRules.h"

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <functional>

class QContextMenuEvent;
class QFocusEvent;
class QKeyEvent;
class QWidget;

// Gives a text box of a data-entry window its standard behaviour: the key
// filter of its kind of value, the window marked changed on typing, the text
// selected on entry, Enter and the arrow keys moving the focus, the lookup on
// F2 or a click on its picture, and the check of the entry when it is left.
// A read-only box that holds a key found through its lookup says in the
// status bar how, when it is typed into.
class clsTextBox : public QObject
{
    Q_OBJECT

public:
    // Kinds of value a box accepts.
    enum TextKind { AnyText = 0, Digits = 1, Decimal = 2, UpperCase = 3, Email = 5, SignedDecimal = 6 };

    explicit clsTextBox(QObject *parent = nullptr);

    void HelpArgs(const QString &argument) { m_helpArgs = argument; }
    void HelpCondition(const QString &condition) { m_helpCondition = condition; }
    void isPrimary(bool primary) { m_isPrimary = primary; }
    void TextType(int kind) { m_textType = kind; }
    int HelpCode() const { return m_helpCode; }
    // A box with a lookup keeps its Tab stop while it is read-only: F2 works there.
    void HelpCode(int code);

    // The picture whose click opens the lookup.
    void ImageCtl(QWidget *picture);
    // The label that shows the code's name.
    void LabelCtl(QLabel *label);
    // The read-only box that shows the code's name.
    void LabelTextCtl(QLineEdit *nameBox);
    // The wrapped box. Empties HelpCondition, so set the condition after it.
    void TextBoxCtl(QLineEdit *box);
    // A wrapped multi-line box: the caret goes to the end of its text on
    // entry; its codes are not looked up in the lookup grid.
    void TextBoxCtl(QPlainTextEdit *box);

    QLineEdit *textBox() const { return m_txt; }

    // The check that leaving the box makes, run when a save starts while
    // the box may not have been left (the toolbar takes no focus): an e-mail
    // address is checked every time, a code typed since its last check gets
    // its name. False when the entry is refused: the message has been shown
    // and the box has the focus. The key field is left to its window.
    bool CheckEntry();
    // Checks a code checked before once more, as leaving the box after
    // typing the code again does: the name beside it becomes the name stored
    // now, and a code that no longer has one is refused. For a window that
    // stores the name it shows. False when refused (told, the box emptied
    // and given the focus). An entry not checked yet is left to CheckEntry.
    bool CheckAgain();
    // The window keeps what stands beside the box for the entry as it
    // stands (the key of the row it shows, typed again over the clerk's
    // changes): leaving the box checks nothing until the entry is typed
    // again. Called from the window's own handler of the leave, which runs
    // before the wrapper's.
    void KeepEntry();
    // Whether the box's text is the clerk's typing, not a text the window
    // wrote (by a load, a new record, a refusal that emptied it).
    bool Typed() const { return m_typed; }

    // --- shared with the other wrappers ---

    // The key filter of a kind of value. `c` is the typed character (type 3
    // turns it to upper case); `remaining` is the text the character joins
    // (the box's text without its selected part). False refuses the character.
    static bool FilterChar(int kind, QChar &c, const QString &remaining);
    // The box's text without its selected part.
    static QString RemainingText(const QLineEdit *box);
    // The characters of `text` that the filter lets through, as if typed one
    // by one into a box whose text without its selected part is `remaining`.
    static QString FilterText(int kind, const QString &text, const QString &remaining);
    // Whether a typed character is a character (code 28 and above, Delete
    // excluded) rather than a key such as Backspace, Enter or Escape.
    static bool IsTypedChar(QChar c);
    // Enter, Down and Up: the keys that move the focus between controls.
    static bool IsNavigationKey(int key);
    // Whether a focus-out is a real move of the focus to another control (not
    // a popup menu or another application taking over).
    static bool IsLeaving(const QFocusEvent *event);
    // Moves a wrapper's event filter from the control it watched to `control`.
    template<typename Control>
    static void Attach(QObject *wrapper, QPointer<Control> &slot, Control *control)
    {
        if (slot) {
            slot->removeEventFilter(wrapper);
            KeyboardRules::walksOnItsOwn(slot, false);
        }
        slot = control;
        if (slot) {
            slot->installEventFilter(wrapper);
            KeyboardRules::walksOnItsOwn(slot);
        }
    }
    // The data-entry window that holds `widget`: the widget of its MDI child
    // window, or its top-level window.
    static QWidget *OwnerWindow(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The wrapped box, single-line or multi-line.
    QWidget *box() const;
    QString boxText() const;
    QString remainingText() const;
    void insertText(const QString &text);
    bool isWatched(const QObject *watched) const;
    bool contextMenu(QContextMenuEvent *event);
    bool keyPress(QKeyEvent *event);
    void insertFiltered(const QString &text);
    void pasteFiltered();
    void gotFocus();
    void lostFocus();
    // The leave of the box: false when the entry was refused. `again`
    // checks an entry checked already, as if typed again.
    bool leave(bool again = false);
    bool emailAccepted();
    void runLookup();
    void showName(const QString &name);
    // What the check of a code's name came to: its name shown, the code
    // refused as having none, or the name not read (the database failed).
    enum class Named { Shown, Refused, Unread };
    Named checkName(const std::function<void(const QString &)> &show);
    void refuseCode();
    void keepTabStopForLookup();

    QPointer<QLineEdit> m_txt;
    QPointer<QPlainTextEdit> m_memo;
    // The watched box and viewport by identity only, for telling their
    // events apart without taking them for what they may no longer be.
    const QObject *m_boxObject = nullptr;
    const QObject *m_viewportObject = nullptr;
    QPointer<QWidget> m_img;
    QPointer<QLabel> m_lbl;
    QPointer<QLineEdit> m_lbltxt;
    int m_helpCode = 0;
    int m_textType = 0;
    bool m_isPrimary = false;
    QString m_helpArgs;
    QString m_helpCondition;
    QString m_lastValidated;
    bool m_hasFocus = false;
    bool m_inHandler = false;
    bool m_passThrough = false;
    bool m_userEdit = false;
    bool m_typed = false;
    // The box's text is the clerk's typing since the box was last left.
    bool m_typedSinceLeave = false;
    // The name of the entry could not be read: the next leave checks it.
    bool m_nameUnread = false;
};
