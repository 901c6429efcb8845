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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lostFocus();

    QPointer<QLineEdit> m_txt;
    bool m_hasFocus = false;
    bool m_inHandler = false;
};
