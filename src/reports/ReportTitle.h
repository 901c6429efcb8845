#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace ReportTitle {

// The title a report takes from the title stored in its layout: the stored
// title, a blank, the full name of the month of `day` in the language of
// `locale` trimmed and in capitals, a blank, and the year in four digits.
QString Stamped(const QString &stored, const QDate &day, const QLocale &locale = QLocale::system());

} // namespace ReportTitle
