#pragma once

#include "DbError.h"
#include "ExchangeColumn.h"

#include <QList>
#include <QString>
#include <functional>

class RecordSpec;

// What tells the two kinds of return apart in an exchange: their table, the
// number of fields a file of them has, the folder and name of their files
// beside the program, and the record that numbers an imported return and
// says what each column holds.
struct ProformaExchange
{
    QString table;     // "ZEV_KUL_T_PRFM1"
    QString keyColumn; // "PRFM1_ID", the return number
    int fieldCount;    // 88
    QString folder;    // "ExportProforma1", in the program folder
    QString fileTag;   // "_1_", between the bank id and the range

    // The next free return number, asked again for every imported row; an
    // empty text when the record's database failed, which the record has
    // then told the clerk. Each call of `numbering` gives a new source.
    using NextNumber = std::function<QString()>;
    std::function<NextNumber()> numbering;
    // The description of the table by the kind's record.
    const RecordSpec &(*record)();

    static const ProformaExchange &proforma1();
    static const ProformaExchange &proforma2();

    // The folder of the files of this kind in the program folder.
    QString exportFolder() const;
    // The name the export proposes: the bank id, the tag, the From text as
    // typed, "To", the To text and ".xml" (123_1_5To12.xml).
    QString defaultFileName(const QString &from, const QString &to) const;
    // The export folder and the proposed name.
    QString defaultPath(const QString &from, const QString &to) const;

    // Every column of the table in its own order, as "SELECT *" gives them,
    // described for an exchange file as the record reads them. False when
    // the table cannot be read.
    bool columns(QList<ExchangeColumn> &out, DbError *error) const;
};
