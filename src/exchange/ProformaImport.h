#pragma once

#include "DbError.h"
#include "ExchangeProgress.h"
#include "ProformaExchange.h"

#include <QString>

// Appends the returns of an exchange file to the table of their kind, each
// under a new number of this installation: the number the kind's record
// proposes, asked again for each row, so that the numbers fill the gaps the
// table has and rise from row to row. Every other field keeps the file's
// value, NULL included; fields go by position. A value that does not fit
// its column (a text in a column of whole numbers, a text that is not a date
// in a date column) makes the file invalid.
//
// All or nothing: the rows are written in one transaction on the main
// connection, and any failure leaves the table as it was, as does a stop
// the progress asks for. The file is only read.
namespace ProformaImport {

enum class Result {
    Imported,
    InvalidFile,     // not an exchange file of this kind, or a fault in it
    DatabaseFailed,  // the database refused: `error`
    NumberingFailed, // no number could be taken; the record has told why
    Cancelled,       // stopped on the clerk's word; nothing was stored
};

struct Outcome
{
    Result result = Result::InvalidFile;
    // The numbers of the first and the last row written; with no row, the
    // last is the first less one.
    qint64 first = 0;
    qint64 last = 0;
    qint64 rows = 0;
    DbError error;
    // What is wrong with the file, in words a clerk can act on.
    QString detail;
};

Outcome run(const ProformaExchange &kind, const QString &path, const ExchangeProgress &progress = {});

} // namespace ProformaImport
