#pragma once

#include "DbError.h"
#include "ExchangeProgress.h"
#include "ProformaExchange.h"

#include <QString>

// Writes a range of saved returns of one kind to an exchange file: every
// column of every return whose number lies between the two numbers, both
// included, in the order in which the database gives them.
//
// The file is written beside the target under another name and takes the
// target's place only when it is complete: a failure leaves any old file as
// it was, and a range without returns writes nothing. The export folder is
// never created here.
namespace ProformaExport {

enum class Result { Written, NoRows, Failed };

struct Outcome
{
    Result result = Result::Failed;
    qint64 rows = 0;
    // A failure of the database; otherwise `reason` says what failed.
    DbError error;
    QString reason;
};

Outcome run(const ProformaExchange &kind, qint64 from, qint64 to, const QString &path,
            const ExchangeProgress &progress = {});

} // namespace ProformaExport
