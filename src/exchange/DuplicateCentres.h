#pragma once

#include <QString>

// The listing of centres of the previous system's database that may stand
// twice: for each row of its check table Corr (a district and a centre
// name), every centre of that district and name with up to five of its
// offices, the most recently changed first, written to "Duplicate.xls" in
// the program folder. Reads the old database only.
namespace DuplicateCentres {

struct Result {
    bool written = false;
    // Why no listing was written (the old database or the workbook).
    QString failure;
    qint64 rows = 0;
    QString path;
    // The cells of the listing left empty, as the closing message lists them.
    QString emptyCells;
};

// The offices listed per centre at most.
constexpr int kOfficesPerCentre = 5;

Result list(const QString &folder);

} // namespace DuplicateCentres
