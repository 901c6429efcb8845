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

// The database's form of a date an exchange file holds ("yyyy-MM-dd", or
// "yyyy-MM-ddThh:mm:ss" with "T" or a blank between date and time). A
// fraction of a second and a time zone are dropped. Nothing when the text is
// not a valid date, or not one the form takes.
std::optional<QString> toStored(QStringView fileValue, Form form = Form::Natural);

} // namespace ExchangeDate
