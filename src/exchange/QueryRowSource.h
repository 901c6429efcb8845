#pragma once

#include "RowSource.h"

#include <QSqlQuery>

// The rows of an executed query, read forward once.
class QueryRowSource : public RowSource
{
public:
    explicit QueryRowSource(QSqlQuery &query) : m_query(query) {}

    QStringList fieldNames() const override;
    bool next() override { return m_query.next(); }
    QVariant value(int field) const override { return m_query.value(field); }

private:
    QSqlQuery &m_query;
};
