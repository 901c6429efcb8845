#include "BranchUpdate.h"

#include "DbError.h"
#include "MemoryTable.h"
#include "OdbcConnection.h"
#include "OdbcRows.h"
#include "modExcelStd.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

const QString BranchUpdate::kPartIIBlank = QStringLiteral("Part II Blank");
const QString BranchUpdate::kAddressTooLarge = QStringLiteral("Address too large");
const QString BranchUpdate::kNameTooLarge = QStringLiteral("Name too large");
const QString BranchUpdate::kOpenDateBlank = QStringLiteral("Open Date Blank");
const QString BranchUpdate::kOpenDateInvalid = QStringLiteral("Open Date Invalid");
const QString BranchUpdate::kPartINotFound = QStringLiteral("Part I not found");

namespace {

constexpr int kNameWidth = 30;
constexpr int kAddressWidth = 68;

// The columns of the external table the update reads.
enum Field { Part1, Part2, Name, Address, Opened, Govt, Treasury, Chest, Repository, SmallCoin, FieldCount };
const char *const kFieldNames[FieldCount] = {"Field1",  "Field2",  "Field4",  "Field5",  "Field10",
                                             "Field16", "Field17", "Field18", "Field19", "Field20"};

MemoryTable rejectList()
{
    using K = MemoryTable::Kind;
    return MemoryTable({{QStringLiteral("BRNCH_BK_CD"), K::Text, 5},
                        {QStringLiteral("BRNCH_BRNCH_NO"), K::Text, 5},
                        {QStringLiteral("PART1"), K::Text, 9},
                        {QStringLiteral("BRNCH_NAME"), K::Text, 100},
                        {QStringLiteral("REASON"), K::Text, 100}});
}

} // namespace

QDate BranchUpdate::openingDate(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('/'));
    digits.remove(QLatin1Char('.'));
    bool yearOk = false;
    bool monthOk = false;
    bool dayOk = false;
    const int year = digits.left(4).toInt(&yearOk);
    const int month = digits.mid(4, 2).toInt(&monthOk);
    const int day = digits.mid(6).toInt(&dayOk);
    if (!yearOk || !monthOk || !dayOk || digits.size() < 7)
        return {};
    return QDate(year, month, day);
}

BranchUpdate::Result BranchUpdate::run(const QSqlDatabase &old, const QString &tableText, const QString &folder,
                                       ProgressPacer &pacer)
{
    Result result;
    if (tableText.isEmpty() || tableText.trimmed().isEmpty()) {
        result.refusal = QStringLiteral("Enter Table Name");
        return result;
    }
    // The name goes into the statement's text: only a plain name passes.
    const QString table = tableText.trimmed();
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(table).hasMatch()) {
        result.refusal = QStringLiteral("\"%1\" is not the name of a table.").arg(table);
        return result;
    }

    const OdbcConnection external(OdbcConnection::kExternalDataSource, QString(), QString());
    if (!external.isOpen()) {
        result.refusal = QStringLiteral("The data source %1 could not be opened:\n%2")
                             .arg(OdbcConnection::kExternalDataSource, external.error());
        return result;
    }
    // The values as the table holds them: "Field10" is a text, whatever type
    // its column declares.
    OdbcRows rows(external.database());
    if (!rows.exec(QStringLiteral("Select * from ") + table)) {
        result.refusal = QStringLiteral("The table %1 could not be read:\n%2").arg(table, rows.error());
        return result;
    }
    int at[FieldCount];
    for (int f = 0; f < FieldCount; ++f) {
        at[f] = rows.indexOf(QLatin1String(kFieldNames[f]));
        if (at[f] < 0) {
            result.refusal = QStringLiteral("The table %1 has no column %2.").arg(table, QLatin1String(kFieldNames[f]));
            return result;
        }
    }

    QSqlDatabase target = old;
    QSqlQuery update(target);
    if (!update.prepare(QStringLiteral("Update ZEV_KUL_M_BRNCH set BRNCH_NAME=?, BRNCH_ADDR=?, BRNCH_DT_OF_BRNCH_OPN=?, "
                                       "BRNCH_GOVT_BUS_IND=?, BRNCH_TREA_SBTREA_IND=?, BRNCH_CURR_CH_TYP=?, "
                                       "BRNCH_REPO_IND=?, BRNCH_SML_COIN_IND=? "
                                       "where BRNCH_BK_CD=? and BRNCH_BRNCH_NO=?"))) {
        result.refusal = QStringLiteral("The old register cannot be updated:\n") + OdbcConnection::driverText(update.lastError());
        return result;
    }
    // One transaction, where the old database has them: the refused rows
    // change nothing, the others stand together once the run is over.
    const bool transaction = target.driver()->hasFeature(QSqlDriver::Transactions) && target.transaction();

    MemoryTable rejects = rejectList();
    while (rows.next()) {
        ++result.read;
        const auto text = [&](Field f) { return rows.value(at[f]).toString().trimmed(); };
        const QString part1 = text(Part1);
        QString reason;
        const QVariant part2 = rows.value(at[Part2]);
        if (part2.isNull() || part2.toString().trimmed().isEmpty())
            reason = kPartIIBlank;
        if (text(Address).size() > kAddressWidth)
            reason = kAddressTooLarge;
        if (text(Name).size() > kNameWidth)
            reason = kNameTooLarge;
        QDate opened;
        const QVariant openedText = rows.value(at[Opened]);
        if (openedText.isNull()) {
            reason = kOpenDateBlank;
        } else {
            opened = openingDate(openedText.toString());
            if (!opened.isValid())
                reason = kOpenDateInvalid;
        }
        pacer.stepText(QStringLiteral("Adding : ") + rows.value(at[Part1]).toString());

        if (reason.isEmpty()) {
            const QVariantList binds = {text(Name),  text(Address), opened,           text(Govt),
                                        text(Treasury), text(Chest), text(Repository), text(SmallCoin),
                                        part1.left(3), part1.mid(3)};
            for (int i = 0; i < binds.size(); ++i)
                update.bindValue(i, binds.at(i));
            if (!update.exec())
                reason = OdbcConnection::driverText(update.lastError());
            else if (update.numRowsAffected() < 1)
                reason = kPartINotFound;
            else
                result.updated += update.numRowsAffected(); // a UCN Part I may name several offices
            update.finish();
        }
        if (!reason.isEmpty()) {
            ++result.refused;
            rejects.addRow({{QStringLiteral("BRNCH_BK_CD"), part1.left(3)},
                            {QStringLiteral("BRNCH_BRNCH_NO"), part1.mid(3)},
                            {QStringLiteral("PART1"), part1},
                            {QStringLiteral("BRNCH_NAME"), text(Name)},
                            {QStringLiteral("REASON"), reason}});
        }
    }
    pacer.flush();
    if (!rows.error().isEmpty()) {
        if (transaction)
            target.rollback();
        result.commitFailure = QStringLiteral("The table %1 could not be read to its end: %2").arg(table, rows.error());
        result.updated = 0;
    } else if (transaction && !target.commit()) {
        result.commitFailure = OdbcConnection::driverText(target.lastError());
        target.rollback();
        result.updated = 0;
    }
    if (result.refused > 0) {
        const QString path = QDir(folder).filePath(table + QStringLiteral("_Error.xls"));
        const modExcelStd::ExportResult written =
            modExcelStd::ExportToExcel(rejects, path, QStringLiteral("ERR"), QStringLiteral("NO"));
        if (written)
            result.workbook = path;
        else
            result.workbookFailure = written.reason;
    }
    return result;
}

QString BranchUpdate::Result::message() const
{
    if (!refusal.isEmpty())
        return refusal;
    QString text = QStringLiteral("%1 office(s) updated, %2 row(s) refused, of %3 row(s) read.")
                       .arg(updated)
                       .arg(refused)
                       .arg(read);
    if (!commitFailure.isEmpty())
        text = QStringLiteral("The update was undone; nothing was changed.\n") + commitFailure + QLatin1Char('\n') + text;
    if (!workbook.isEmpty())
        text += QStringLiteral("\nThe refused rows are listed in ") + QDir::toNativeSeparators(workbook);
    else if (!workbookFailure.isEmpty())
        text += QStringLiteral("\nThe list of the refused rows could not be written: ") + workbookFailure;
    return text;
}
