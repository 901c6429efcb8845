#pragma once

#include <QDate>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

// Wraps a date box (a line edit with the mask dd/MM/yyyy): the text selected
// on entry, Enter and the arrow keys moving the focus, and the date checked
// on every leave: not a calendar date, or later than today, is refused and
// the box emptied.
class clsMaskEdBox : public QObject
{
    Q_OBJECT

public:
    // The text of an empty date box.
    static inline const QString kEmptyDate = QStringLiteral("__/__/____");

    explicit clsMaskEdBox(QObject *parent = nullptr);

    // Attaches the box; gives it the date mask when it has none.
    void MaskEdBoxCtl(QLineEdit *box);
    QLineEdit *box() const { return m_txt; }

    // The box's text in its ten-character form: "__/__/____" when empty,
    // "_" in every position not typed yet.
    static QString Text(const QLineEdit *box);
    // Sets the text; the empty text and "__/__/____" empty the box.
    static void SetText(QLineEdit *box, const QString &text);
    // The date in the box; invalid when it holds no complete calendar date.
    static QDate Date(const QLineEdit *box);
    // Shows a date; an invalid date empties the box.
    static void SetDate(QLineEdit *box, const QDate &date);
    // Whether leaving the box would let its text stand: empty, or a calendar
    // date of 1900 or later (DateCheck::IsDate) that is not later than today.
    static bool Acceptable(const QLineEdit *box);
    // Whether leaving this box would let its text stand: as Acceptable, but
    // a date later than today stands in a box that allows one.
    bool Accepts() const;
    // A box whose date may lie after today (an effective date): only a text
    // that is no calendar date of 1900 or later is refused.
    void AllowLaterThanToday(bool allowed) { m_laterAllowed = allowed; }

    // The check of every leave, run also when a save starts while the box
    // may not have been left: a text that is no date, or a date later than
    // today, is refused with its message, the box emptied and given the
    // focus. False when refused.
    bool CheckEntry();
    // Whether the box's text is the clerk's typing, not a date the window
    // wrote (by a load, a new record, a refusal that emptied it).
    bool Typed() const { return m_typed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lostFocus();

    QPointer<QLineEdit> m_txt;
    bool m_hasFocus = false;
    bool m_inHandler = false;
    bool m_typed = false;
    bool m_userEdit = false;
    bool m_laterAllowed = false;
    // The focus came with a mouse press that has not reached the box yet:
    // the press would put the caret where it lands and undo the selection.
    bool m_selectAfterPress = false;
};
