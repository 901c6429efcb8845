#pragma once

#include <QSqlRecord>
#include <QString>

// Line formats of the duplicate checks of the masters.
namespace MasterChecks {

// "<code> <name>" of a row whose first two columns are a code and a name.
inline QString codeAndName(const QSqlRecord &row)
{
    return row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString();
}

} // namespace MasterChecks
