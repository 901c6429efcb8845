/*
 * Applies a table prepared outside the system to the old register's ZEV_KUL_M_BRNCH rows, and
 * collects the rows it cannot apply. run resolves the typed table name against the external ODBC
 * source, selects every row and finds ten named columns. It then prepares one parameterised update
 * on the old database. Each row is checked and read through the reading rules; a row with no
 * reason is bound and executed, and any other row goes, with its reason, into an in-memory rejects
 * table. At the end the transaction, when there is one, is committed or rolled back, and the
 * rejects are exported as a workbook that Result::message reports.
 */
#include "BranchUpdate.h"

#include "DbError.h"
#include "MemoryTable.h"
#include "OdbcConnection.h"
#include "OdbcRows.h"
#include "ReadingRule.h"
#include "modExcelStd.h"

#include <QDate>
#include <QDir>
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

// Trimmed name and address longer than these widths refuse the row before any update is tried.
constexpr int kNameWidth = 30;
constexpr int kAddressWidth = 68;

// The columns of the external table the update reads.
enum Field { Part1, Part2, Name, Address, Opened, Govt, Treasury, Chest, Repository, SmallCoin, FieldCount };
// Indexed by Field, so the two lists must keep the same order; Govt to SmallCoin must stay
// contiguous for the codes loop in run.
const char *const kFieldNames[FieldCount] = {"Field1",  "Field2",  "Field4",  "Field5",  "Field10",
                                             "Field16", "Field17", "Field18", "Field19", "Field20"};

// The name of a table as typed: blanks around it, and one pair of quotes or
// brackets around the name (as SQL writes a name), are not part of it.
QString tableNameOf(const QString &typed)
{
    // Only one enclosing pair is taken off: " [Offices] " gives "Offices", while "[[x]]" gives
    // "[x]". A single quote character stays as typed, since a pair needs two characters.
    QString name = typed.trimmed();
    static const std::pair<QChar, QChar> enclosing[] = {
        {u'"', u'"'}, {u'[', u']'}, {u'`', u'`'}, {u'\'', u'\''}};
    for (const auto &[open, close] : enclosing)
        if (name.size() >= 2 && name.front() == open && name.back() == close)
            return name.mid(1, name.size() - 2).trimmed();
    return name;
}

// The data source's own name of the table named `name`: the same name, or,
// when none is, the one name that differs from it in case alone.
QString findTable(const QSqlDatabase &db, const QString &name)
{
    // Views count as tables. With "offices" typed and both "Offices" and "OFFICES" present, the
    // name is ambiguous and comes back empty, which refuses the run.
    const QStringList tables = db.tables(QSql::Tables) + db.tables(QSql::Views);
    if (tables.contains(name))
        return name;
    QStringList found;
    for (const QString &t : tables)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            found << t;
    return found.size() == 1 ? found.first() : QString();
}

// The columns of the rejects workbook, each as text with its width.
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
    // Slashes and dots are dropped, then positions are fixed: four digits of year, two of month,
    // the rest day. "2005/01/31" gives 20050131, which is the 31st of January 2005. "2005115"
    // gives the 5th of November.
    QString digits = text;
    digits.remove(QLatin1Char('/'));
    digits.remove(QLatin1Char('.'));
    bool yearOk = false;
    bool monthOk = false;
    bool dayOk = false;
    const int year = digits.left(4).toInt(&yearOk);
    const int month = digits.mid(4, 2).toInt(&monthOk);
    const int day = digits.mid(6).toInt(&dayOk);
    // Fewer than seven digits cannot hold a day. A month or day out of range yields an invalid
    // QDate, which the caller checks.
    if (!yearOk || !monthOk || !dayOk || digits.size() < 7)
        return {};
    return QDate(year, month, day);
}

BranchUpdate::Result BranchUpdate::run(const QSqlDatabase &old, const QString &tableText, const QString &folder,
                                       ProgressPacer &pacer)
{
    Result result;
    const QString table = tableNameOf(tableText);
    if (table.isEmpty()) {
        result.refusal = QStringLiteral("Enter Table Name");
        return result;
    }

    // The external source is opened with an empty user and password.
    const OdbcConnection external(OdbcConnection::kExternalDataSource, QString(), QString());
    if (!external.isOpen()) {
        result.refusal = QStringLiteral("The data source %1 could not be opened:\n%2")
                             .arg(OdbcConnection::kExternalDataSource, external.error());
        return result;
    }
    // The name goes into the statement's text: only the name of a table of
    // the data source, written as its driver quotes a name.
    const QString found = findTable(external.database(), table);
    if (found.isEmpty()) {
        result.refusal = QStringLiteral("The table %1 could not be read:\nThe data source %2 holds no table of that name.")
                             .arg(table, OdbcConnection::kExternalDataSource);
        return result;
    }
    // The values as the table holds them, read by the type of their columns.
    OdbcRows rows(external.database());
    if (!rows.exec(QStringLiteral("Select * from ")
                   + external.database().driver()->escapeIdentifier(found, QSqlDriver::TableName))) {
        result.refusal = QStringLiteral("The table %1 could not be read:\n%2").arg(table, rows.error());
        return result;
    }
    // The position of each field's column in the result. A missing column refuses the whole run
    // before the old register is touched.
    int at[FieldCount];
    for (int f = 0; f < FieldCount; ++f) {
        at[f] = rows.indexOf(QLatin1String(kFieldNames[f]));
        if (at[f] < 0) {
            result.refusal = QStringLiteral("The table %1 has no column %2.").arg(table, QLatin1String(kFieldNames[f]));
            return result;
        }
    }

    // A non-const handle to the same connection, needed for transaction, commit and rollback.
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
        // A value that cannot be read as the update takes it refuses the row.
        QString unreadable;
        // Reads a column by its rule. On failure it records only the first reason of the row, and
        // returns the value as shown so that the reject list can still carry it.
        const auto read = [&](Field f, ReadingRule rule) {
            QString why;
            const std::optional<QVariant> v =
                ReadingRules::readColumn(rule, QLatin1String(kFieldNames[f]), rows.value(at[f]), &why);
            if (v)
                return v->toString();
            if (unreadable.isEmpty())
                unreadable = why;
            return ReadingRules::shown(rows.value(at[f]));
        };
        // The office's UCN Part I and the indicators are codes: a number of a
        // number column gives its digits, and a fraction is refused.
        const auto text = [&](Field f) {
            // Name and Address are read as text; every other field is read as a code.
            return read(f, f == Name || f == Address ? ReadingRule::TextOrEmpty : ReadingRule::CodeOrEmpty).trimmed();
        };
        const QString part1 = text(Part1);
        // Later checks overwrite earlier ones, so the reported reason ranks: unreadable value,
        // then date, name, address, and Part II blank last.
        QString reason;
        // Part II is checked on the raw value; it is neither read through a rule nor written.
        const QVariant part2 = rows.value(at[Part2]);
        if (part2.isNull() || part2.toString().trimmed().isEmpty())
            reason = kPartIIBlank;
        if (text(Address).size() > kAddressWidth)
            reason = kAddressTooLarge;
        if (text(Name).size() > kNameWidth)
            reason = kNameTooLarge;
        QDate opened;
        const QVariant openedValue = rows.value(at[Opened]);
        if (openedValue.isNull()) {
            reason = kOpenDateBlank;
        } else {
            // A text as it stands; a number (20050131.0) by its digits.
            opened = openingDate(ReadingRules::isNumeric(openedValue) ? read(Opened, ReadingRule::Code)
                                                                      : openedValue.toString());
            if (!opened.isValid())
                reason = kOpenDateInvalid;
        }
        // The five indicators, in Field order from Govt to SmallCoin, bound as the fourth to
        // eighth values.
        QString codes[SmallCoin - Govt + 1];
        for (int f = Govt; f <= SmallCoin; ++f)
            codes[f - Govt] = text(Field(f));
        if (!unreadable.isEmpty())
            reason = unreadable;
        pacer.stepText(QStringLiteral("Adding : ") + rows.value(at[Part1]).toString());

        if (reason.isEmpty()) {
            const QVariantList binds = {text(Name), text(Address), opened,   codes[0],      codes[1],
                                        codes[2],   codes[3],      codes[4], part1.left(3), part1.mid(3)};
            for (int i = 0; i < binds.size(); ++i)
                update.bindValue(i, binds.at(i));
            if (!update.exec())
                reason = OdbcConnection::driverText(update.lastError());
            else if (update.numRowsAffected() < 1)
                reason = kPartINotFound;
            else
                result.updated += update.numRowsAffected(); // a UCN Part I may name several offices
            // Releases the result so the same prepared statement can be bound again for the next
            // row.
            update.finish();
        }
        if (!reason.isEmpty()) {
            ++result.refused;
            // A rejected row keeps the code split the same way as the update would have used it.
            rejects.addRow({{QStringLiteral("BRNCH_BK_CD"), part1.left(3)},
                            {QStringLiteral("BRNCH_BRNCH_NO"), part1.mid(3)},
                            {QStringLiteral("PART1"), part1},
                            {QStringLiteral("BRNCH_NAME"), text(Name)},
                            {QStringLiteral("REASON"), reason}});
        }
    }
    pacer.flush();
    // An error that ended the loop early undoes the whole run, so only a complete read is
    // committed.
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
        // The list is named after the table as typed; a name never reaches
        // another folder.
        QString file = table + QStringLiteral("_Error.xls");
        // For example "a/b" gives "a_b_Error.xls".
        file.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
        const QString path = QDir(folder).filePath(file);
        const modExcelStd::ExportResult written =
            modExcelStd::ExportToExcel(rejects, path, QStringLiteral("ERR"), QStringLiteral("NO"));
        // The export result tests true when the workbook was written.
        if (written) {
            result.workbook = path;
            result.emptyCells = written.emptyCellsNote();
        } else {
            result.workbookFailure = written.reason;
        }
    }
    return result;
}

QString BranchUpdate::Result::message() const
{
    // A refusal means the run never started, so the counts are not shown.
    if (!refusal.isEmpty())
        return refusal;
    QString text = QStringLiteral("%1 office(s) updated, %2 row(s) refused, of %3 row(s) read.")
                       .arg(updated)
                       .arg(refused)
                       .arg(read);
    // The commit failure is put before the counts, which still show what was read and refused.
    if (!commitFailure.isEmpty())
        text = QStringLiteral("The update was undone; nothing was changed.\n") + commitFailure + QLatin1Char('\n') + text;
    if (!workbook.isEmpty())
        text += QStringLiteral("\nThe refused rows are listed in ") + QDir::toNativeSeparators(workbook);
    else if (!workbookFailure.isEmpty())
        text += QStringLiteral("\nThe list of the refused rows could not be written: ") + workbookFailure;
    if (!emptyCells.isEmpty())
        text += QLatin1Char('\n') + emptyCells;
    return text;
}
