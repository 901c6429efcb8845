#pragma once

#include "ProgressPacer.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The update of the previous system's register from a table prepared
// outside the system: for every office the table lists (UCN Part I in
// Field1), its name, address, date of opening and five indicators are
// written into the old register; a row that cannot be applied is refused
// with its reason and listed in the workbook "<table>_Error.xls".
class BranchUpdate
{
public:
    struct Result {
        // The run did not start (no table name, the table or its data
        // source cannot be read): why. Nothing was changed.
        QString refusal;
        qint64 read = 0;
        // Offices changed: a row may name several (the same UCN Part I
        // under two rows of the old register).
        qint64 updated = 0;
        qint64 refused = 0;
        // The rejects workbook: its path when written, or why it was not.
        QString workbook;
        QString workbookFailure;
        // The cells of the workbook left empty, as the message lists them.
        QString emptyCells;
        // The update could not be committed: nothing of it stands.
        QString commitFailure;

        QString message() const;
    };

    // The reasons a row is refused.
    static const QString kPartIIBlank;
    static const QString kAddressTooLarge;
    static const QString kNameTooLarge;
    static const QString kOpenDateBlank;
    static const QString kOpenDateInvalid;
    static const QString kPartINotFound;

    // Runs the update of the table named `tableText` (as typed) of the
    // external data source into the old register on `old`; the rejects
    // workbook goes into `folder`.
    static Result run(const QSqlDatabase &old, const QString &tableText, const QString &folder,
                      ProgressPacer &pacer);

    // The date of opening of a "Field10" text: year, month and day, with or
    // without "/" or "." between them; an invalid date when it gives none.
    static QDate openingDate(const QString &text);
};
