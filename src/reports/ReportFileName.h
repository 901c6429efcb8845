#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <utility>

// The name the viewer proposes for a report's file (".pdf" added): what the
// report is and the criteria it was made for, in words, so that reports of
// other criteria propose other names and the same report proposes the same
// name again. Only letters, digits, blanks and dashes: nothing a file
// system refuses (/ \ : * ? " < > |), no dot to be taken for the file's
// kind. At most kLongest characters, so that a file dialog shows it whole.
namespace ReportFileName {

constexpr qsizetype kLongest = 80;

// A filter in the name: its label ("in", "population group") and its value
// as given; a filter without a value is left out.
using Filter = std::pair<QString, QString>;

// `head` (the report and its period or range) stays whole, its filters
// follow it. When the whole is too long, the last filter's value loses its
// last words, then the filter goes, and so on towards the head; a name so
// shortened ends in a short mark of every filter's value, which tells apart
// two filters that begin alike (two state names, say).
QString Make(const QString &head, const QList<Filter> &filters = {});

// "01-04-2010 to 31-03-2011".
QString Period(const QDate &from, const QDate &to);

} // namespace ReportFileName
