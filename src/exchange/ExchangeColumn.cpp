/*
 * Maps the XML-Data type names of an exchange file's schema to the kind of values a column holds.
 */
#include "ExchangeColumn.h"

#include <QHash>

ExchangeColumn::Kind ExchangeColumn::kindOfType(const QString &type)
{
    // Both the friendly names the platform writes and the equivalents it
    // reads (int == i4, float == r8).
    static const QHash<QString, Kind> kinds = {
        {QStringLiteral("int"), Kind::Integer},      {QStringLiteral("i1"), Kind::Integer},
        {QStringLiteral("i2"), Kind::Integer},       {QStringLiteral("i4"), Kind::Integer},
        {QStringLiteral("i8"), Kind::Integer},       {QStringLiteral("ui1"), Kind::Integer},
        {QStringLiteral("ui2"), Kind::Integer},      {QStringLiteral("ui4"), Kind::Integer},
        {QStringLiteral("ui8"), Kind::Integer},      {QStringLiteral("float"), Kind::Float},
        {QStringLiteral("r4"), Kind::Float},         {QStringLiteral("r8"), Kind::Float},
        {QStringLiteral("number"), Kind::Float},     {QStringLiteral("fixed.14.4"), Kind::Float},
        {QStringLiteral("boolean"), Kind::Boolean},  {QStringLiteral("dateTime"), Kind::DateTime},
        {QStringLiteral("dateTime.tz"), Kind::DateTime}, {QStringLiteral("date"), Kind::DateTime},
    };
    // The lookup is exact and case-sensitive, so "Int", "string" or an empty name read as Text.
    // Kind::Date never comes from a type name; the three date names give DateTime.
    return kinds.value(type, Kind::Text);
}
