#include "QueryRowSource.h"

#include <QSqlRecord>

QStringList QueryRowSource::fieldNames() const
{
    const QSqlRecord record = m_query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}
