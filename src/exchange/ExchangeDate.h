#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The two forms of a date: the database holds "yyyy-MM-dd" (with a time of
// day "yyyy-MM-dd hh:mm:ss"); an exchange file writes "yyyy-MM-ddThh:mm:ss".
namespace ExchangeDate {

constexpr int kFileLength = 19;

// The file's form of a date the database holds; false for a text that is
// not a valid date in one of the database's two forms.
bool toFile(QStringView stored, char (&out)[kFileLength]);

// The database's form of a date an exchange file holds: the date alone at
// midnight, with its time of day otherwise. A fraction of a second and a
// time zone are dropped. Nothing when the text is not a valid date.
std::optional<QString> toStored(QStringView fileValue);

} // namespace ExchangeDate
