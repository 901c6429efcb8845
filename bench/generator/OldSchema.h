#pragma once

#include <QStringList>

// The tables of the previous system's database under their old names and
// columns, as the migration reads them, and the views and prepared tables
// of the listings and the branch update. Dates are date-and-time columns.
namespace OldSchema {

// The CREATE statements, tables first, then indexes and views.
QStringList statements();

// The columns of the old register (and of the co-operative banks' offices),
// in order.
QStringList branchColumns();
// The columns of the old bank table (and of the co-operative banks).
QStringList bankColumns();

// The external table of the branch update: Field1 to Field20, all text.
QString externalTableStatement(const QString &table);

} // namespace OldSchema
