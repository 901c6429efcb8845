#include "DateCheck.h"

#include "Global.h"
#include "GlobalUi.h"
#include "Prompt.h"
#include "clsMaskEdBox.h"

#include <QDate>
#include <QLineEdit>

namespace {

// The number that a text starts with; 0 when it starts with no digit.
int leadingNumber(const QString &text)
{
    int value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool allDigits(const QString &text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

} // namespace

bool DateCheck::IsDate(const QString &text)
{
    const QString day = text.mid(0, 2);
    const QString month = text.mid(3, 2);
    const QString year = text.mid(6, 4);
    // A year before 1900 is a year typed over part of another date, never a
    // date of an office or a return.
    return leadingNumber(month) <= 12 && allDigits(day) && allDigits(month) && year.size() == 4
           && allDigits(year) && year.toInt() >= kFirstYear && QDate::isValid(year.toInt(), month.toInt(), day.toInt());
}

bool DateCheck::CheckDate(QLineEdit *box)
{
    if (!box)
        return false;
    if (IsDate(clsMaskEdBox::Text(box)))
        return true;

    Prompt::show(QStringLiteral("Invalid Date"), Global::AppTitle(), Prompt::Icon::Warning);
    Global::SelectAllText(box);
    clsMaskEdBox::SetText(box, clsMaskEdBox::kEmptyDate);
    box->setFocus();
    return false;
}
