#include "ReturnFieldRules.h"

#include "CheckTable.h"
#include "Db.h"
#include "Global.h"
#include "HelpLookup.h"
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

bool ReturnFieldRules::locationFits(const LocationBoxes &boxes)
{
    struct Tie {
        QLineEdit *box;
        const char *what;
        int helpCode; // names the code only within the code it belongs to
        QLineEdit *owner;
        const char *ownerWhat;
    };
    const Tie ties[] = {{boxes.district, "District", 3, boxes.state, "state"},
                        {boxes.block, "Development block", 4, boxes.district, "district"},
                        {boxes.centre, "Centre", 15, boxes.district, "district"}};
    for (const Tie &tie : ties) {
        const QString code = tie.box ? tie.box->text().trimmed() : QString();
        const QString owner = tie.owner ? tie.owner->text().trimmed() : QString();
        if (code.isEmpty() || owner.isEmpty()
            || !modNew::GetHelpDescription(tie.helpCode, code, nullptr, owner).isEmpty())
            continue;
        if (modNew::LastLookupFailed())
            modNew::LastLookupError().reportRead();
        else
            ReturnWindow::tell(QStringLiteral("%1 %2 does not belong to %3 %4.")
                                   .arg(QLatin1String(tie.what), code, QLatin1String(tie.ownerWhat), owner));
        // A code box the window keeps hidden (the code of a loaded return)
        // leaves the focus to the code it must belong to.
        CheckTable::showPage(tie.box);
        QLineEdit *focus = tie.box->isVisible() || !tie.owner ? tie.box : tie.owner;
        CheckTable::showPage(focus);
        focus->setFocus();
        return false;
    }
    return true;
}

QWidget *ReturnFieldRules::refuse(QLineEdit *box, const QString &message, QWidget *keep)
{
    ReturnWindow::tell(message);
    box->clear();
    return keep;
}

QWidget *ReturnFieldRules::branchNumber(QLineEdit *box, int length, const QString &lengthMessage)
{
    if (mayLeaveEmpty(box))
        return nullptr;
    if (box->text().size() != length)
        return refuse(box, lengthMessage, box);
    if (numberIn(box->text().trimmed()) == 0)
        return refuse(box, QStringLiteral("Invalid Branch Number"), box);
    return nullptr;
}

bool ReturnFieldRules::mayLeaveEmpty(const QLineEdit *box) { return box->text().isEmpty(); }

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
