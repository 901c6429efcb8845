// The exchange of returns on a generated installation: exporting a range of
// returns of each kind to an exchange file and importing such a file again,
// each against the bare work it wraps, measured in the same run, and the
// peak memory of importing a large file.
//
//   bench_exchange PROGRAM_FOLDER [--rounds N] [--rows N] [--memory-rows N]
//
// --rows: returns in each timed file (10,000); --memory-rows: returns in the
// file whose import's peak resident size is measured (100,000). Every
// imported return is deleted again: the installation is left as it was.
//
// A file of about 2 MB whose one row has 200,000 attributes is refused and
// the time it takes printed.
//
// The bare export reads the same rows with one prepared query and writes the
// same bytes (checked) with a loop of its own. The bare import parses the
// same file with a plain XML reader and inserts the same rows with one
// prepared INSERT in one transaction, each numbered by SELECT MAX + 1.

#include "BenchSupport.h"
#include "Db.h"
#include "ExchangeDate.h"
#include "ExchangeWriter.h"
#include "Global.h"
#include "ProformaExchange.h"
#include "ProformaExport.h"
#include "ProformaImport.h"
#include "TransactionScope.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <charconv>
#include <fstream>
#include <string>

namespace {

struct Options
{
    int rounds = 3;
    int rows = 10000;
    int memoryRows = 100000;
};

Options options(const QStringList &args)
{
    Options o;
    o.rounds = benchArguments(args, "bench_exchange", 3, 1).rounds;
    const auto number = [&](const char *name, int fallback) {
        const int at = int(args.indexOf(QLatin1String(name)));
        return at > 0 && at + 1 < args.size() ? std::max(1, args.at(at + 1).toInt()) : fallback;
    };
    o.rows = number("--rows", o.rows);
    o.memoryRows = number("--memory-rows", o.memoryRows);
    return o;
}

double elapsedMs(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The first and last of `count` returns of the kind from the middle of its
// numbers, so that neither end of the table is favoured.
std::pair<qint64, qint64> rangeOf(const ProformaExchange &kind, int count)
{
    const qint64 total = Db::scalar(gConnMain(), QStringLiteral("SELECT COUNT(*) FROM ") + kind.table)->toLongLong();
    if (total < count)
        fail(QStringLiteral("%1 holds %2 returns, fewer than %3: fill it with zevkul-generate")
                 .arg(kind.table)
                 .arg(total)
                 .arg(count));
    const QString nth = QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT 1 OFFSET ?").arg(kind.keyColumn, kind.table);
    const qint64 skip = (total - count) / 2;
    return {Db::scalar(gConnMain(), nth, {skip})->toLongLong(), Db::scalar(gConnMain(), nth, {skip + count - 1})->toLongLong()};
}

// --- the bare export: the same bytes, written by a loop of its own ---

void appendText(QByteArray &out, const QString &text)
{
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        // Rare: the plain way.
        QString escaped = text;
        escaped.replace(QLatin1Char('&'), QLatin1String("&#x26;"))
            .replace(QLatin1Char('\''), QLatin1String("&#x27;"))
            .replace(QLatin1Char('"'), QLatin1String("&#x22;"))
            .replace(QLatin1Char('<'), QLatin1String("&#x3c;"))
            .replace(QLatin1Char('>'), QLatin1String("&#x3e;"))
            .replace(QLatin1Char('\t'), QLatin1String("&#x9;"))
            .replace(QLatin1Char('\r'), QLatin1String("&#xD;"))
            .replace(QLatin1Char('\n'), QLatin1String("&#xA;"));
        out += escaped.toUtf8();
        return;
    }
    for (const QChar qc : text) {
        switch (qc.unicode()) {
        case u'\'': out += "&#x27;"; break;
        case u'"': out += "&#x22;"; break;
        case u'<': out += "&#x3c;"; break;
        case u'>': out += "&#x3e;"; break;
        case u'&': out += "&#x26;"; break;
        case u'\t': out += "&#x9;"; break;
        case u'\r': out += "&#xD;"; break;
        case u'\n': out += "&#xA;"; break;
        default: out += char(qc.unicode()); break;
        }
    }
}

qint64 bareExport(const ProformaExchange &kind, const QList<ExchangeColumn> &columns, qint64 from, qint64 to,
                  const QString &path)
{
    // The fixed head of the file.
    QBuffer head;
    head.open(QIODevice::WriteOnly);
    ExchangeWriter(&head).begin(columns);

    QSqlQuery q(gConnMain());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 >= ? AND %2 <= ?").arg(kind.table, kind.keyColumn)))
        fail(q.lastError().text());
    q.addBindValue(from);
    q.addBindValue(to);
    if (!q.exec())
        fail(q.lastError().text());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    QByteArray out = head.data();
    std::vector<QByteArray> names;
    for (const ExchangeColumn &c : columns)
        names.push_back(" " + c.name.toUtf8() + "='");
    qint64 rows = 0;
    char digits[32];
    while (q.next()) {
        out += "\t<z:row";
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                continue;
            out += names[size_t(i)];
            switch (columns.at(i).kind) {
            case ExchangeColumn::Kind::Integer:
                out.append(digits, std::to_chars(digits, digits + 32, v.toLongLong()).ptr - digits);
                break;
            case ExchangeColumn::Kind::Date:
            case ExchangeColumn::Kind::DateTime: {
                const QString d = v.toString();
                out += d.left(10).toLatin1();
                out += d.size() > 10 ? "T" + d.mid(11).toLatin1() : QByteArray("T00:00:00");
                break;
            }
            default:
                appendText(out, v.toString());
                break;
            }
            out += '\'';
        }
        out += "/>\r\n";
        ++rows;
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.resize(0);
        }
    }
    out += "</rs:data>\r\n</xml>";
    file.write(out);
    file.close();
    return rows;
}

// --- the bare import: a plain XML reader and one prepared INSERT ---

qint64 bareImport(const ProformaExchange &kind, const QList<ExchangeColumn> &columns, const QString &path)
{
    QStringList names;
    for (const ExchangeColumn &c : columns)
        names << c.name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    TransactionScope transaction(gConnMain());
    QSqlQuery next(gConnMain());
    next.setForwardOnly(true);
    next.prepare(QStringLiteral("SELECT MAX(%1) + 1 FROM %2").arg(kind.keyColumn, kind.table));
    QSqlQuery insert(gConnMain());
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                            .arg(kind.table, names.join(QLatin1Char(',')), QStringLiteral(",?").repeated(names.size() - 1))))
        fail(insert.lastError().text());
    QXmlStreamReader xml(&file);
    std::vector<int> slot(size_t(columns.size()), -1);
    std::vector<QVariant> values(size_t(columns.size()));
    qint64 rows = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"row")
            continue;
        std::fill(values.begin(), values.end(), QVariant());
        const QXmlStreamAttributes attributes = xml.attributes();
        for (int j = 0; j < attributes.size(); ++j) {
            const QXmlStreamAttribute &a = attributes.at(j);
            int &at = slot[size_t(j)];
            if (at < 0 || names.at(at) != a.name())
                at = int(names.indexOf(a.name().toString()));
            if (at < 0)
                continue;
            const QStringView v = a.value();
            switch (columns.at(at).kind) {
            case ExchangeColumn::Kind::Integer:
                values[size_t(at)] = v.toLongLong();
                break;
            case ExchangeColumn::Kind::Date:
                values[size_t(at)] = v.left(10).toString();
                break;
            case ExchangeColumn::Kind::DateTime:
                values[size_t(at)] = v.left(10).toString() + QLatin1Char(' ') + v.mid(11).toString();
                break;
            default:
                values[size_t(at)] = v.isEmpty() ? QString(QLatin1String("")) : v.toString();
                break;
            }
        }
        if (!next.exec() || !next.next())
            fail(next.lastError().text());
        values[0] = next.value(0);
        next.finish();
        for (int i = 0; i < columns.size(); ++i)
            insert.bindValue(i, values[size_t(i)]);
        if (!insert.exec())
            fail(insert.lastError().text());
        ++rows;
    }
    if (xml.hasError())
        fail(xml.errorString());
    if (!transaction.commit())
        fail(transaction.error().description);
    return rows;
}

// Deletes the returns numbered above `last`: what an import added.
void removeAbove(const ProformaExchange &kind, qint64 last)
{
    TransactionScope transaction(gConnMain());
    if (!Db::run(gConnMain(), QStringLiteral("DELETE FROM %1 WHERE %2 > ?").arg(kind.table, kind.keyColumn), {last})
        || !transaction.commit())
        fail(QStringLiteral("cannot remove the imported returns"));
}

qint64 lastNumber(const ProformaExchange &kind)
{
    return Db::scalar(gConnMain(), QStringLiteral("SELECT MAX(%1) FROM %2").arg(kind.keyColumn, kind.table))
        ->toLongLong();
}

// The peak resident size of the process so far, in KiB; resettable.
qint64 peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

const ExchangeProgress kQuietProgress = [](qint64, qint64) { return true; };

void benchKind(const QString &label, const ProformaExchange &kind, const Options &o, const QString &folder)
{
    QList<ExchangeColumn> columns;
    DbError error;
    if (!kind.columns(columns, &error))
        fail(error.message());
    const auto [from, to] = rangeOf(kind, o.rows);
    const QString ours = folder + QStringLiteral("/%1-ours.xml").arg(label);
    const QString bare = folder + QStringLiteral("/%1-bare.xml").arg(label);

    // Export: A B B A, best of each.
    double best[2] = {-1, -1};
    const auto exportOnce = [&](int which) {
        QElapsedTimer t;
        t.start();
        if (which == 0) {
            const auto outcome = ProformaExport::run(kind, from, to, ours, kQuietProgress);
            if (outcome.result != ProformaExport::Result::Written || outcome.rows != o.rows)
                fail(QStringLiteral("the export failed: ") + outcome.reason + outcome.error.message());
        } else if (bareExport(kind, columns, from, to, bare) != o.rows) {
            fail(QStringLiteral("the bare export wrote other rows"));
        }
        const double ms = elapsedMs(t);
        if (best[which] < 0 || ms < best[which])
            best[which] = ms;
    };
    for (int r = 0; r < o.rounds; ++r)
        for (int which : {0, 1, 1, 0})
            exportOnce(which);
    QFile a(ours), b(bare);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
        fail(QStringLiteral("the bare export wrote other bytes than the export"));
    figure(label + QStringLiteral("_export_bytes"), double(QFileInfo(ours).size()) / 1048576.0, "MiB");
    figure(label + QStringLiteral("_export"), best[0], "ms");
    figure(label + QStringLiteral("_bare_export"), best[1], "ms");
    figure(label + QStringLiteral("_export_rows_per_s"), o.rows / best[0] * 1000.0, "rows/s");
    ratio(label + QStringLiteral("_export"), best[0], best[1]);

    // Import of the same file: A B B A, best of each, the table restored
    // after every run.
    const qint64 last = lastNumber(kind);
    best[0] = best[1] = -1;
    const auto importOnce = [&](int which) {
        QElapsedTimer t;
        t.start();
        if (which == 0) {
            const auto outcome = ProformaImport::run(kind, ours, kQuietProgress);
            if (outcome.result != ProformaImport::Result::Imported || outcome.rows != o.rows)
                fail(QStringLiteral("the import failed: ") + outcome.detail + outcome.error.message());
        } else if (bareImport(kind, columns, ours) != o.rows) {
            fail(QStringLiteral("the bare import read other rows"));
        }
        const double ms = elapsedMs(t);
        if (best[which] < 0 || ms < best[which])
            best[which] = ms;
        removeAbove(kind, last);
    };
    for (int r = 0; r < o.rounds; ++r)
        for (int which : {0, 1, 1, 0})
            importOnce(which);
    figure(label + QStringLiteral("_import"), best[0], "ms");
    figure(label + QStringLiteral("_bare_import"), best[1], "ms");
    figure(label + QStringLiteral("_import_rows_per_s"), o.rows / best[0] * 1000.0, "rows/s");
    figure(label + QStringLiteral("_bare_import_rows_per_s"), o.rows / best[1] * 1000.0, "rows/s");
    ratio(label + QStringLiteral("_import"), best[0], best[1]);
    QFile::remove(ours);
    QFile::remove(bare);
}

void benchMemory(const ProformaExchange &kind, const Options &o, const QString &folder)
{
    const auto [from, to] = rangeOf(kind, o.memoryRows);
    const QString path = folder + QStringLiteral("/memory.xml");
    const auto exported = ProformaExport::run(kind, from, to, path, kQuietProgress);
    if (exported.result != ProformaExport::Result::Written)
        fail(QStringLiteral("the export failed: ") + exported.reason + exported.error.message());
    const qint64 last = lastNumber(kind);
    // From the resident size of the moment: the export's buffers are gone.
    resetPeakResident();
    const qint64 before = peakResidentKiB();
    QElapsedTimer t;
    t.start();
    const auto imported = ProformaImport::run(kind, path, kQuietProgress);
    const double ms = elapsedMs(t);
    const qint64 peak = peakResidentKiB();
    removeAbove(kind, last);
    if (imported.result != ProformaImport::Result::Imported || imported.rows != o.memoryRows)
        fail(QStringLiteral("the import failed: ") + imported.detail + imported.error.message());
    figure(QStringLiteral("memory_import_file"), double(QFileInfo(path).size()) / 1048576.0, "MiB");
    figure(QStringLiteral("memory_import_rows"), double(o.memoryRows), "rows");
    figure(QStringLiteral("memory_import_rows_per_s"), o.memoryRows / ms * 1000.0, "rows/s");
    figure(QStringLiteral("memory_import_peak_growth"), double(peak - before) / 1024.0, "MiB");
    QFile::remove(path);
}

// The time to refuse a file of about 2 MB whose one row has 200,000
// attributes: a parser that checks each attribute of a tag against all the
// others would take minutes over it.
void benchAttributeFlood(const QString &folder)
{
    const ProformaExchange &kind = ProformaExchange::proforma1();
    QList<ExchangeColumn> columns;
    DbError error;
    if (!kind.columns(columns, &error))
        fail(error.message());
    QBuffer head;
    head.open(QIODevice::WriteOnly);
    ExchangeWriter writer(&head);
    if (!writer.begin(columns) || !writer.finish())
        fail(writer.failure());
    QByteArray file = head.data();
    QByteArray row = "\t<z:row PRFM1_ID='1'";
    for (int i = 0; i < 200000; ++i)
        row += " A" + QByteArray::number(i) + "='1'";
    file.insert(file.indexOf("</rs:data>"), row + "/>\r\n");
    const QString path = folder + QStringLiteral("/flood.xml");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        fail(QStringLiteral("cannot write ") + path);
    out.close();
    QElapsedTimer t;
    t.start();
    const auto outcome = ProformaImport::run(kind, path, kQuietProgress);
    const double ms = elapsedMs(t);
    if (outcome.result != ProformaImport::Result::InvalidFile)
        fail(QStringLiteral("a row of 200,000 attributes was not refused"));
    figure(QStringLiteral("attribute_flood_file"), double(file.size()) / 1048576.0, "MiB");
    figure(QStringLiteral("attribute_flood_refused"), ms, "ms");
    QFile::remove(path);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Options o = options(app.arguments());
    QTemporaryDir config;
    QString error;
    if (!openInstallation(app.arguments().at(1), config, &error))
        fail(QStringLiteral("cannot open the installation: ") + error);
    gUserID = QStringLiteral("BENCH");
    // The files go into the export folders, beside the databases. Memory
    // first, before other work has grown the process.
    benchMemory(ProformaExchange::proforma2(), o, ProformaExchange::proforma2().exportFolder());
    benchAttributeFlood(ProformaExchange::proforma1().exportFolder());
    benchKind(QStringLiteral("proforma1"), ProformaExchange::proforma1(), o,
              ProformaExchange::proforma1().exportFolder());
    benchKind(QStringLiteral("proforma2"), ProformaExchange::proforma2(), o,
              ProformaExchange::proforma2().exportFolder());
    return 0;
}
