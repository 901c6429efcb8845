#pragma once

#include <QStringList>
#include <QVariant>

// Rows handed to the workbook writer: the names of the fields in order, and
// the rows one after another from the first. A NULL value is an invalid or
// null QVariant.
class RowSource
{
public:
    virtual ~RowSource() = default;

    virtual QStringList fieldNames() const = 0;
    // Moves to the next row (the first on the first call); false at the end.
    virtual bool next() = 0;
    // The value of a field of the current row.
    virtual QVariant value(int field) const = 0;
};
