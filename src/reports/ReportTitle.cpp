#include "ReportTitle.h"

QString ReportTitle::Stamped(const QString &stored, const QDate &day, const QLocale &locale)
{
    const QString month = locale.standaloneMonthName(day.month(), QLocale::LongFormat).trimmed();
    return stored + QLatin1Char(' ') + locale.toUpper(month) + QLatin1Char(' ')
           + QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0'));
}
