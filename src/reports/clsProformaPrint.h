#pragma once

#include "DbError.h"
#include "ReportTable.h"

#include <QString>

// What the Proforma prints read: the returns of one Proforma and branch type
// in a range of return numbers (the report's first table), and the texts of
// the codes those returns store (its second table).
class clsProformaPrint
{
public:
    // `proforma` is 1 or 2; `branchType` "00" (branches and offices) or "01"
    // (NAIOs).
    clsProformaPrint(int proforma, QString branchType);

    QString table() const;
    QString idColumn() const;

    // Every column of the returns of the branch type numbered from `from` to
    // `to`, in the order of their numbers. False with `error` when the
    // returns cannot be read.
    bool Returns(qint64 from, qint64 to, ReportTable &rows, DbError *error = nullptr) const;

    // One row per return, in the order of `returns`: the return number, then
    // each code the print names with its text from the code lists. A code
    // without a value is an empty text; a code without a text has an empty
    // text beside it. A text that cannot be read sets `error` and ends the
    // table there.
    ReportTable CodeTexts(const ReportTable &returns, DbError *error = nullptr) const;

private:
    int m_proforma;
    QString m_branchType;
};
