#include "ReturnFieldRules.h"

#include "Db.h"
#include "Global.h"
#include "ReturnWindow.h"
#include "clsTextBox.h"

#include <QDate>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

QVariant ReturnFieldRules::withTrailingBlank(const QVariant &text)
{
    QString s = text.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return QVariant(s + QLatin1Char(' '));
}

QVariant ReturnFieldRules::emptyText() { return QString(); }
QVariant ReturnFieldRules::emptyDate() { return QDate(); }

qint64 ReturnFieldRules::numberIn(const QString &text) { return std::llround(Db::val(text)); }

void ReturnFieldRules::filterDistricts(clsTextBox *district, const QString &state)
{
    if (state.isEmpty() || !district)
        return;
    district->HelpCondition(QStringLiteral("DIST_ST_CD='%1' and end_date is null").arg(Global::QuoteSql(state)));
    district->HelpArgs(state.trimmed());
}

void ReturnFieldRules::filterByDistrict(clsTextBox *block, clsTextBox *centre, const QString &district)
{
    if (district.isEmpty())
        return;
    if (block)
        block->HelpCondition(
            QStringLiteral("DEV_BLK_DIST_CD='%1' and end_date is null").arg(Global::QuoteSql(district)));
    if (centre) {
        centre->HelpCondition(QStringLiteral("CNTR_DIST_CD='%1'").arg(Global::QuoteSql(district.trimmed())));
        centre->HelpArgs(district.trimmed());
    }
}

void ReturnFieldRules::requireLength(QLineEdit *box, int &length, int ucnLength)
{
    if (gBankID.size() > 2)
        length = ucnLength - int(gBankID.size());
    box->setMaxLength(std::max(length, int(box->text().size())));
}

void ReturnFieldRules::keepWithin(QLineEdit *box, int length)
{
    if (box->text().size() <= length)
        box->setMaxLength(std::min(box->maxLength(), length));
}

QWidget *ReturnFieldRules::refuse(QLineEdit *box, const QString &message, QWidget *keep)
{
    ReturnWindow::tell(message);
    box->clear();
    return keep;
}

QWidget *ReturnFieldRules::branchNumber(QLineEdit *box, int length, const QString &lengthMessage)
{
    if (box->text().size() != length)
        return refuse(box, lengthMessage, box);
    if (numberIn(box->text().trimmed()) == 0)
        return refuse(box, QStringLiteral("Invalid Branch Number"), box);
    return nullptr;
}

QWidget *ReturnFieldRules::emptyOrLength(QLineEdit *box, int length, const QString &message)
{
    const QString text = box->text().trimmed();
    if (text.isEmpty() || text.size() == length)
        return nullptr;
    return refuse(box, message, box);
}

void ReturnFieldRules::openOthers(QLineEdit *box, bool others)
{
    if (!others)
        box->clear();
    box->setReadOnly(!others);
}
