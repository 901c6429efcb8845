#pragma once

#include "DbError.h"
#include "ReportTable.h"

#include <QDate>
#include <QString>

// What the period reports read, for a period whose both ends count:
//   1  the Proforma I returns opened in it, counted by state
//   2  the Proforma II returns closed, merged or converted in it, counted by
//      state and UCN Part II with its population range
//   3  the Proforma II returns of offices not closed with a change of status,
//      government business or technology dated in it, counted likewise
//   4  every Proforma I return opened in it
//   5  every Proforma II return closed, merged or converted in it
// The filters are compared whole with what the return stores; an empty
// filter is not used.
class clsPeriodReport
{
public:
    struct Filters {
        QString stateCode;  // reports 1 and 4
        QString stateName;  // every report
        QString population; // reports 2 and 3: the population range of the UCN Part II
    };

    explicit clsPeriodReport(int report);

    // The rows of the report for the period; false with `error` when the
    // returns cannot be read.
    bool Rows(const QDate &from, const QDate &to, const Filters &filters, ReportTable &rows,
              DbError *error = nullptr) const;

    // The statement Rows runs and the values it binds (for comparisons).
    QString Statement(const Filters &filters) const;
    QVariantList Values(const QDate &from, const QDate &to, const Filters &filters) const;

private:
    int m_report;
};
