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

// How a date of a file is stored.
enum class Form {
    Natural, // the date alone at midnight, with its time of day otherwise
    Day,     // the date alone; a time of day other than midnight is refused
    Moment,  // as written: a date with a time keeps it, midnight included
};

// The database's form of a date an exchange file holds: "yyyy-MM-dd", or
// "yyyy-MM-ddThh:mm:ss" ("T" or a blank between date and time), which may
// go on with a fraction of a second and a zone ("Z", "+hh:mm", "-hh:mm").
// Every digit is an ASCII digit. A date with a zone is the moment it names
// in this installation's time. No date column keeps parts of a second, so a
// fraction is taken only when it is zero.
//
// Nothing when the value is refused; `why` then tells why, as the end of a
// sentence that names the value ("is not a date").
std::optional<QString> toStored(QStringView fileValue, Form form = Form::Natural, QString *why = nullptr);

} // namespace ExchangeDate
