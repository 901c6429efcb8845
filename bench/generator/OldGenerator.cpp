/*
 * Builds a fresh SQLite register database filled with fictional regions, states, districts,
 * development blocks, centres, code lists, banks, branches and check tables, at volumes scaled
 * from Generator's targets, plus a second file that holds the external branch table. run creates
 * the file and applies OldSchema. It then fills one table after another through fill, which wraps
 * a BulkInsert in a transaction of its own and reports each count to onTableDone. Districts,
 * centre populations and offices are kept in members as they are made, so later tables reuse the
 * same codes. Random values are drawn from m_random in filling order, so reordering tables changes
 * all later data.
 */
#include "OldGenerator.h"

#include "BulkInsert.h"
#include "Generator.h"
#include "OldSchema.h"

#include <QDate>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

// Name of the table written to the external file; both the create statement and the filler use it.
const char *const OldGenerator::kExternalTable = "EXT_BRNCH";

namespace {

// Zero-pads a number to a fixed width, e.g. pad(7, 3) gives "007"; a wider number keeps all its
// digits.
QString pad(qint64 n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }
// A date-time text with fifteen minutes past the given hour, e.g. stamp(1985-04-01, 10) gives
// "1985-04-01 10:15:00".
QString stamp(const QDate &d, int hour = 0) { return d.toString(Qt::ISODate) + QStringLiteral(" %1:15:00").arg(pad(hour, 2)); }

// The sound code of a name: its first letter and three digits.
QString soundex(const QString &name)
{
    // One code per letter, looked up by the letter's distance from 'A'.
    static const char codes[] = "01230120022455012623010202"; // A..Z
    QString out;
    char last = 0;
    // Only A to Z after upper-casing count; any other character is skipped, so a name without such
    // letters gives an empty result.
    for (QChar ch : name.toUpper()) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            continue;
        const char code = codes[ch.unicode() - 'A'];
        // The first letter is kept as itself, and its code becomes the one later letters are
        // compared against.
        if (out.isEmpty()) {
            out += ch;
            last = code;
            continue;
        }
        // A '0' code is never written, and a code equal to the previous one is not repeated.
        if (code != '0' && code != last)
            out += QLatin1Char(code);
        // H and W leave the previous code in place, so equal codes on both sides of them are
        // written once.
        if (ch != QLatin1Char('H') && ch != QLatin1Char('W'))
            last = code;
        if (out.size() == 4)
            break;
    }
    // Short results are padded with '0' to four characters, e.g. "A" gives "A000"; an empty result
    // stays empty.
    return out.isEmpty() ? out : out.leftJustified(4, QLatin1Char('0'));
}

} // namespace

// The random stream and the name stream are seeded differently from the same seed, so the draws
// from one do not follow those of the other.
OldGenerator::OldGenerator(QString file, double scale, quint64 seed)
    : m_file(std::move(file)), m_scale(scale), m_random(seed ^ 0x5A5A), m_names(FictionalData::mix(seed))
{
}

qint64 OldGenerator::scaled(qint64 base) const { return std::max<qint64>(1, std::llround(double(base) * m_scale)); }

// Runs one or more statements on m_db; on failure error gets the SQL and SQLite's message, and the
// message buffer is freed.
bool OldGenerator::exec(const QString &sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(message));
    sqlite3_free(message);
    return false;
}

// Fills one table in a transaction of its own: BEGIN, the filler's inserts, then COMMIT, or
// ROLLBACK when the statement cannot be prepared or an insert fails.
bool OldGenerator::fill(const QString &table, const QStringList &columns, const Filler &filler, QString *error)
{
    QElapsedTimer timer;
    timer.start();
    if (!exec(QStringLiteral("BEGIN"), error))
        return false;
    BulkInsert insert(m_db, table, columns);
    bool ok = insert.isValid() && filler(insert);
    if (!ok) {
        *error = table + QStringLiteral(": ") + insert.error();
        // The table's error is set first; it is replaced only if the rollback also fails, because
        // exec leaves error untouched on success.
        exec(QStringLiteral("ROLLBACK"), error);
        return false;
    }
    if (!exec(QStringLiteral("COMMIT"), error))
        return false;
    // Rows are counted only when someone listens; a failed count reports 0. The time reported
    // includes the count query.
    if (onTableDone) {
        sqlite3_stmt *stmt = nullptr;
        qint64 rows = 0;
        if (sqlite3_prepare_v2(m_db, QStringLiteral("SELECT count(*) FROM %1").arg(table).toUtf8().constData(), -1,
                               &stmt, nullptr)
                == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            rows = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        onTableDone(table, rows, double(timer.nsecsElapsed()) / 1e9);
    }
    return true;
}

bool OldGenerator::run(QString *error)
{
    // Removing the old file means every run starts from an empty database rather than adding to
    // earlier rows.
    QFile::remove(m_file);
    if (sqlite3_open_v2(QFile::encodeName(m_file).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr)
        != SQLITE_OK) {
        *error = QStringLiteral("Could not create %1").arg(m_file);
        // The open call can leave a handle behind even when it fails, so it is closed here.
        sqlite3_close(m_db);
        return false;
    }
    // Holds a reference to m_db, so it closes whatever handle m_db holds when run returns,
    // including after the external file's handle has been swapped out and back.
    struct Closer {
        sqlite3 *&db;
        ~Closer() { sqlite3_close(db); db = nullptr; }
    } closer{m_db};
    exec(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144"), error);
    for (const QString &statement : OldSchema::statements())
        if (!exec(statement, error))
            return false;

    const QDate start(1985, 4, 1);
    // The caps keep codes within their padded widths: two digits for a state, three for a
    // district, three for a centre within its district, two for a block. At scale 1 this gives 36
    // states, 750 districts, 600000 centres and 7000 blocks.
    const qint64 states = std::min<qint64>(99, scaled(Generator::kStates));
    const qint64 districts = std::min<qint64>(999, std::max(states, scaled(Generator::kDistricts)));
    const qint64 centres = std::min(districts * 1000, std::max(districts, scaled(Generator::kCentres)));
    const qint64 blocks = std::min(districts * 99, scaled(Generator::kBlocks));

    bool ok = fill(QStringLiteral("ZEV_KUL_M_REG"),
                   {"REG_CD", "REG_NAME", "REG_NOTI_NO", "REG_NOTI_DT", "REG_RMK", "REG_EFCT_DT", "REG_USR_CD", "REG_USR_DT"},
                   [&](BulkInsert &ins) {
                       // Six fixed regions; every third region has no notification date (r % 3 ==
                       // 0).
                       const char *const names[] = {"NORTHERN", "SOUTHERN", "EASTERN", "WESTERN", "CENTRAL", "NORTH-EASTERN"};
                       for (int r = 1; r <= 6; ++r)
                           if (!ins.insert({r, QString::fromLatin1(names[r - 1]) + QStringLiteral(" REGION"),
                                            QStringLiteral("REG/%1").arg(r), r % 3 ? SqlValue(stamp(start)) : SqlValue(),
                                            "", stamp(start.addYears(1)), "ADMIN", stamp(start, 10)}))
                               return false;
                       return true;
                   },
                   error);
    ok = ok && fill(QStringLiteral("ZEV_KUL_M_ST"),
                    {"ST_CD", "ST_NAME", "ST_REG_CD", "ST_VUSK_RO_CD", "ST_NOTI_NO", "ST_NOTI_DT", "ST_RMK", "st_USR_CD",
                     "st_USR_DT"},
                    [&](BulkInsert &ins) {
                        // States cycle through the six regions: state 7 falls in region 1 again.
                        for (qint64 s = 1; s <= states; ++s)
                            if (!ins.insert({pad(s, 2), m_names.placeName(s) + QStringLiteral(" PRADESH"), 1 + (s - 1) % 6,
                                             QString::number(1 + (s - 1) % 18), QStringLiteral("ST/%1").arg(s),
                                             s % 4 ? SqlValue(stamp(start)) : SqlValue(), SqlValue(),
                                             s % 7 ? SqlValue("ADMIN") : SqlValue(), stamp(start, 11)}))
                                return false;
                        return true;
                    },
                    error);
    // m_districts is rebuilt here and read by the block, centre and office code that follows.
    m_districts.clear();
    ok = ok && fill(QStringLiteral("ZEV_KUL_M_DIST"),
                    {"DIST_CD", "DIST_NAME", "DIST_ST_CD", "DIST_LEAD_BK_WRK_CD", "dist_lead_bk_ucn", "DIST_NOTI_NO",
                     "DIST_NOTI_DT", "DIST_SBI_CIR_CD", "DIST_RMK", "DIST_BKWRD_DIST_TYP", "DIST_H_Q", "DIST_OLD_DIST1",
                     "DIST_OLD_DIST2", "DIST_OLD_DIST3", "DIST_OLD_DIST4", "DIST_USR_CD", "DIST_USR_DT"},
                    [&](BulkInsert &ins) {
                        qint64 firstCentre = 1;
                        for (qint64 d = 0; d < districts; ++d) {
                            // Spreads districts evenly over states: with 750 districts and 36
                            // states, districts 0 to 20 go to the first state.
                            const int state = int(d * states / districts);
                            // Centres and blocks are split as evenly as possible, and the
                            // remainder goes to the first districts: 7 centres over 3 districts
                            // give 3, 2, 2. When there are fewer blocks than districts, the later
                            // districts get no blocks.
                            const qint64 n = centres / districts + (d < centres % districts ? 1 : 0);
                            const int b = int(blocks / districts + (d < blocks % districts ? 1 : 0));
                            m_districts.push_back({pad(d + 1, 3), state, firstCentre, n, b});
                            // Centre ids run on without gaps from 1, so each district owns the
                            // range from firstCentre up to but not including firstCentre + n.
                            firstCentre += n;
                            // Each table takes names from its own range of keys: states from 1,
                            // districts from 5000, blocks from 20000, banks from 30000, A.D.
                            // centres from 40000, and centres from 1000000.
                            const QString name = m_names.placeName(5000 + d);
                            if (!ins.insert({pad(d + 1, 3), name, pad(state + 1, 2), "001", SqlValue(),
                                             QStringLiteral("DT/%1").arg(d + 1), d % 5 ? SqlValue(stamp(start)) : SqlValue(),
                                             QString::number(1 + d % 14), SqlValue(), d % 9 ? "0" : "1", name, SqlValue(),
                                             SqlValue(), SqlValue(), SqlValue(), "ADMIN", stamp(start, 9)}))
                                return false;
                        }
                        return true;
                    },
                    error);
    ok = ok && fill(QStringLiteral("ZEV_KUL_M_DEV_BLK"),
                    {"DEV_BLK_CD", "DEV_BLK_DIST_CD", "DEV_BLK_NAME", "DEV_BLK_NOTI_NO", "DEV_BLK_NOTI_DT", "DEV_BLK_RMK",
                     "DEV_BLK_USR_CD", "DEV_BLK_USR_DT"},
                    [&](BulkInsert &ins) {
                        // Blocks are numbered from 01 within each district, so block 3 of district
                        // "012" is "01203". The running id only picks the name.
                        qint64 id = 0;
                        for (const District &d : m_districts)
                            for (int k = 1; k <= d.blocks; ++k) {
                                ++id;
                                if (!ins.insert({d.code + pad(k, 2), d.code, m_names.placeName(20000 + id), SqlValue(),
                                                 id % 3 ? SqlValue() : SqlValue(stamp(start)), SqlValue(), "ADMIN",
                                                 stamp(start, 8)}))
                                    return false;
                            }
                        return true;
                    },
                    error);

    // Index 0 is unused because centre ids start at 1.
    m_population.assign(size_t(centres + 1), 0);
    m_centreDistrict.assign(size_t(centres + 1), 0);
    for (size_t d = 0; d < m_districts.size(); ++d)
        for (qint64 i = 0; i < m_districts[d].centres; ++i) {
            const qint64 id = m_districts[d].firstCentre + i;
            m_centreDistrict[size_t(id)] = int(d);
            // A draw under 800 gives a small centre, 800 to 959 a middle one, and from 960 a large
            // one. These populations decide the centre groups and the office groups later on.
            const qint64 u = m_random.below(1000);
            m_population[size_t(id)] = int(u < 800 ? m_random.between(150, 9999)
                                           : u < 960 ? m_random.between(10000, 99999)
                                                     : m_random.between(100000, 2000000));
        }
    auto centreCode = [&](qint64 id) {
        const District &d = m_districts[size_t(m_centreDistrict[size_t(id)])];
        // A centre's code is its offset within its district, so the first centre of every district
        // is "000".
        return pad(id - d.firstCentre, 3);
    };
    auto centreName = [&](qint64 id) { return m_names.placeName(1000000 + id); };
    ok = ok && fill(QStringLiteral("ZEV_KUL_M_CNTR"),
                    {"CNTR_DIST_CD", "CNTR_CD", "CNTR_NAME", "CNTR_POP", "CNTR_CNS_GRP_CD", "CNTR_NOTI_NO", "CNTR_NOTI_DT",
                     "CNTR_RMK", "CNTR_USR_CD", "CNTR_USR_DT"},
                    [&](BulkInsert &ins) {
                        for (qint64 id = 1; id <= centres; ++id) {
                            const qint64 pop = m_population[size_t(id)];
                            // The centre group uses the limits 5000 and 100000; office groups
                            // further on use 10000 and 100000, with the values 1, 3 and 5.
                            const int group = pop < 5000 ? 1 : pop < 100000 ? 2 : 3;
                            if (!ins.insert({m_districts[size_t(m_centreDistrict[size_t(id)])].code, centreCode(id),
                                             centreName(id), pop, group, id % 11 ? SqlValue() : SqlValue("CEN/2001"),
                                             id % 4 ? SqlValue() : SqlValue(stamp(QDate(2001, 3, 1))), SqlValue(),
                                             id % 13 ? SqlValue("ADMIN") : SqlValue(), stamp(QDate(2001, 3, 1), 14)}))
                                return false;
                        }
                        return true;
                    },
                    error);
    ok = ok && fill(QStringLiteral("ZEV_KUL_M_AD_CNTR"),
                    {"AD_CNTR_CD", "AD_CNTR_NAME", "AD_CNTR_ECD_JUR", "AD_CNTR_USR_CD", "AD_CNTR_USR_DT"},
                    [&](BulkInsert &ins) {
                        // 60 A.D. centres at scale 1; every sixth has no jurisdiction.
                        for (qint64 i = 1; i <= scaled(60); ++i)
                            if (!ins.insert({QString::number(i), m_names.placeName(40000 + i),
                                             i % 6 ? SqlValue(m_names.placeName(40000 + i) + QStringLiteral(" CIRCLE"))
                                                   : SqlValue(),
                                             "ADMIN", stamp(start, 12)}))
                                return false;
                        return true;
                    },
                    error);
    ok = ok && fill(QStringLiteral("ZEV_KUL_M_BK_GRP"),
                    {"BK_GRP_CD", "BK_GRP_NAME", "BK_IND_COOP", "BK_GRP_USR_CD", "BK_GRP_USR_DT"},
                    [&](BulkInsert &ins) {
                        const char *const names[] = {"STATE BANK GROUP", "NATIONALISED BANKS", "PRIVATE SECTOR BANKS",
                                                     "FOREIGN BANKS", "REGIONAL RURAL BANKS", "SMALL FINANCE BANKS",
                                                     "URBAN CO-OPERATIVE BANKS", "STATE CO-OPERATIVE BANKS",
                                                     "DISTRICT CENTRAL CO-OPERATIVE BANKS", "FINANCIAL INSTITUTIONS"};
                        // Groups 1 to 6 are marked N and groups 7 to 10 Y; the banks below draw
                        // their groups from these same two ranges.
                        for (int g = 1; g <= 10; ++g)
                            if (!ins.insert({QString::number(g), names[g - 1], g <= 6 ? "N" : "Y", "ADMIN", stamp(start)}))
                                return false;
                        return true;
                    },
                    error);
    // Code lists: code types 1 to 80, some written with a leading zero.
    ok = ok && fill(QStringLiteral("ZEV_KUL_M_LKUP_TYP"), {"LKUP_CD", "LKUP_TYP", "LKUP_DESC"}, [&](BulkInsert &ins) {
             // Type t has 6 + t % 13 codes: type 1 has 7, type 12 has 18 and type 13 has 6. For
             // types below 10, odd codes write the type as "05" instead of "5".
             for (int t = 1; t <= 80; ++t)
                 for (int c = 0; c < 6 + t % 13; ++c)
                     if (!ins.insert({QString::number(c), t < 10 && c % 2 ? pad(t, 2) : QString::number(t),
                                      QStringLiteral("CODE %1 OF TYPE %2").arg(c).arg(t)}))
                         return false;
             return true;
         },
         error);

    // Banks: the banks of the register and the co-operative banks; a few
    // codes stand in both tables.
    const qint64 banks = scaled(Generator::kBanks);
    // At scale 1, 500 banks split into 100 co-operative banks and 400 others; each part has at
    // least one.
    const qint64 coopBanks = std::max<qint64>(1, banks / 5);
    const qint64 ownBanks = std::max<qint64>(1, banks - coopBanks);
    // Each call draws an opening date from m_random, so the number and order of bank rows shift
    // every random value drawn after them.
    auto bankRow = [&](BulkInsert &ins, const QString &code, qint64 i, const QString &group, bool coop) {
        const QDate opened = QDate(1950, 1, 1).addDays(m_random.below(20000));
        return ins.insert({code, QStringLiteral("W%1").arg(code), group, m_names.placeName(30000 + i) + (coop ? " CO-OP BANK" : " BANK"),
                           m_names.placeName(30000 + i).left(6), QStringLiteral("%1 BUILDING").arg(i), "MAIN ROAD", "CITY",
                           pad(1 + i % states, 2), pad(1 + i % districts, 3), i % 250, QString::number(110001 + i),
                           i % 3 ? " Y " : "N", "0", stamp(opened), i % 17 ? SqlValue() : SqlValue(stamp(opened.addYears(30))),
                           QString::number(1 + i % 18), SqlValue(), i % 9 ? SqlValue("ADMIN") : SqlValue(),
                           i % 8 ? SqlValue(stamp(opened, 16)) : SqlValue()});
    };
    ok = ok && fill(QStringLiteral("ZEV_KUL_M_BK"), OldSchema::bankColumns(), [&](BulkInsert &ins) {
             // Own banks are spread over groups 1 to 6 in order: with 400 banks, bank 1 is in
             // group 1 and bank 400 in group 6.
             for (qint64 i = 1; i <= ownBanks; ++i)
                 if (!bankRow(ins, pad(i, 3), i, QString::number(1 + (i - 1) * 6 / ownBanks), false))
                     return false;
             return true;
         },
         error);
    ok = ok && fill(QStringLiteral("ZEV_KUL_M_BK_COOP"), OldSchema::bankColumns(), [&](BulkInsert &ins) {
             for (qint64 i = 1; i <= coopBanks; ++i) {
                 // Every fiftieth co-operative bank carries a code of the first table.
                 const QString code = i % 50 == 0 ? pad(i % ownBanks + 1, 3) : pad(i, 5);
                 // Co-operative banks take groups 7 to 10, and the key ownBanks + i keeps their
                 // names apart from the own banks' names.
                 if (!bankRow(ins, code, ownBanks + i, QString::number(7 + (i - 1) * 4 / coopBanks), true))
                     return false;
             }
             return true;
         },
         error);

    // Offices: four fifths in the register of the banks, one fifth in the
    // co-operative register, whose numbers also stand under other banks.
    const qint64 offices = scaled(Generator::kOffices);
    // The last fifth of the offices are co-operative: 5000 of 25000 at scale 1.
    const qint64 coopOffices = offices / 5;
    m_offices.clear();
    m_offices.reserve(size_t(offices));
    for (qint64 k = 0; k < offices; ++k) {
        const bool coop = k >= offices - coopOffices;
        const qint64 centre = 1 + m_random.below(centres);
        const District &d = m_districts[size_t(m_centreDistrict[size_t(centre)])];
        const qint64 pop = m_population[size_t(centre)];
        Office o;
        o.coop = coop;
        if (!coop) {
            // Offices are dealt round the banks in turn, so each bank numbers its offices 0001,
            // 0002 and so on; with 400 banks, office 400 is bank "001" number "0002". Bank and
            // number together are unique.
            const qint64 bank = 1 + k % ownBanks;
            o.bank = pad(bank, 3);
            o.number = pad(1 + k / ownBanks, 4);
        } else {
            const qint64 j = k - (offices - coopOffices);
            o.bank = pad(1 + j % coopBanks, 5);
            o.number = pad(1 + j / coopBanks, 4);
        }
        o.district = d.code;
        o.centre = centreCode(centre);
        // A centre's block cycles by its offset in the district: with 9 blocks, offset 10 in
        // district "001" gives "00102". A district without blocks leaves the block empty.
        o.block = d.blocks > 0 ? d.code + pad(1 + (centre - d.firstCentre) % d.blocks, 2) : QString();
        o.group = pop < 10000 ? "1" : pop < 100000 ? "3" : "5";
        o.name = centreName(centre) + (coop ? QStringLiteral(" CO-OP BRANCH") : QStringLiteral(" BRANCH"));
        m_offices.push_back(o);
    }
    // i is the office's index over all offices, so co-operative rows continue the numbering that
    // the other rows began. Each call draws an opening date, and every twentieth office is a
    // chest.
    auto officeRow = [&](BulkInsert &ins, const Office &o, qint64 i) {
        const QDate opened = QDate(1960, 1, 1).addDays(m_random.below(23000));
        const bool chest = i % 20 == 0;
        return ins.insert(
            {o.bank, o.number, o.name, i % 10 ? "01" : "", o.centre, o.district, o.group,
             o.block.isEmpty() ? SqlValue() : SqlValue(o.block), QStringLiteral("%1, MAIN ROAD").arg(1 + i % 400),
             QStringLiteral("0%1-%2").arg(2000 + i % 8000).arg(200000 + i % 700000), SqlValue(),
             QStringLiteral("br%1@bank.example").arg(i), i % 2 ? "Y" : "N", QStringLiteral("LIC/%1").arg(i),
             stamp(opened.addDays(-30)), QStringLiteral("REF/%1").arg(i), i % 3 ? SqlValue() : SqlValue(stamp(opened.addDays(-60))),
             SqlValue(), stamp(opened), i % 25 ? SqlValue() : SqlValue(stamp(opened.addYears(5))), SqlValue(),
             i % 10 ? "" : QString::number(1 + i % 60), " 1", i % 25 ? "0" : "2", "1", "1", chest ? "1" : "",
             chest ? SqlValue(stamp(opened)) : SqlValue(), chest ? SqlValue(QString::number(i)) : SqlValue(), "1",
             i % 7 ? SqlValue(QString::number(o.bank.size() + 4)) : SqlValue(), "12", chest ? "1" : "0", "0", "3", "4",
             SqlValue(), i % 10 ? "" : "A", SqlValue(), SqlValue(), SqlValue(), SqlValue(), m_names.personName(i),
             "BRANCH MANAGER", SqlValue(), i % 11 ? SqlValue("QEB") : SqlValue(), i % 6 ? SqlValue(stamp(opened, 13)) : SqlValue()});
    };
    // Both branch tables use the same columns and the same row builder; only the co-op flag
    // decides which table an office goes to.
    ok = ok && fill(QStringLiteral("ZEV_KUL_M_BRNCH"), OldSchema::branchColumns(), [&](BulkInsert &ins) {
             for (size_t i = 0; i < m_offices.size(); ++i)
                 if (!m_offices[i].coop && !officeRow(ins, m_offices[i], qint64(i)))
                     return false;
             return true;
         },
         error);
    ok = ok && fill(QStringLiteral("ZEV_KUL_M_BRNCH_COOP"), OldSchema::branchColumns(), [&](BulkInsert &ins) {
             for (size_t i = 0; i < m_offices.size(); ++i)
                 if (m_offices[i].coop && !officeRow(ins, m_offices[i], qint64(i)))
                     return false;
             return true;
         },
         error);
    // One row per non-co-operative office; CENTER joins the district and centre codes, e.g. "001"
    // and "042" give "001042".
    ok = ok && fill(QStringLiteral("QEB"), {"BRNCH_DIST_CD", "BRNCH_DEV_BLK_CD", "CENTER"}, [&](BulkInsert &ins) {
             for (const Office &o : m_offices)
                 if (!o.coop && !ins.insert({o.district, o.block.isEmpty() ? SqlValue() : SqlValue(o.block),
                                             o.district + o.centre}))
                     return false;
             return true;
         },
         error);
    // The check tables: districts and names that several centres share.
    ok = ok
         && exec(QStringLiteral("INSERT INTO Corr (NOREC, CNTR_DIST_CD, CNTR_NAME) SELECT count(*), CNTR_DIST_CD, CNTR_NAME "
                                "FROM ZEV_KUL_M_CNTR GROUP BY CNTR_DIST_CD, CNTR_NAME HAVING count(*) > 1 "
                                "ORDER BY CNTR_DIST_CD, CNTR_NAME LIMIT %1")
                     .arg(scaled(2000)),
                 error);
    if (ok) {
        // Corr1: the same groups by the sound of the name.
        std::vector<std::pair<QString, QString>> rows;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT CNTR_DIST_CD, CNTR_NAME FROM Corr", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))),
                                  QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))));
        sqlite3_finalize(stmt);
        // Rows are numbered from 1 in the order they were read, and each name is stored as its
        // sound code.
        ok = fill(QStringLiteral("Corr1"), {"NOREC", "CNTR_DIST_CD", "XNAME"}, [&](BulkInsert &ins) {
            for (size_t i = 0; i < rows.size(); ++i)
                if (!ins.insert({qint64(i + 1), rows[i].first, soundex(rows[i].second)}))
                    return false;
            return true;
        },
        error);
    }
    // ANALYZE runs only after all tables are filled, so its statistics cover the finished data.
    ok = ok && exec(QStringLiteral("ANALYZE"), error);
    if (!ok)
        return false;

    // The external table of the branch update, in a file of its own (it is
    // read while the old register is written): one row per office of the
    // register, a few of them wrong in the ways the update refuses.
    sqlite3 *old = m_db;
    // The external file sits beside the register, named after it: "reg.db" gives
    // "reg-external.db".
    const QString external = externalFile(m_file);
    QFile::remove(external);
    // m_db is pointed at the new file so that exec and fill write there; the register's handle is
    // kept in old.
    if (sqlite3_open_v2(QFile::encodeName(external).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr)
        != SQLITE_OK) {
        *error = QStringLiteral("Could not create %1").arg(external);
        sqlite3_close(m_db);
        // The register's handle is put back so that Closer still closes it.
        m_db = old;
        return false;
    }
    ok = exec(OldSchema::externalTableStatement(QString::fromLatin1(kExternalTable)), error);
    ok = ok && fill(QString::fromLatin1(kExternalTable),
                    {"Field1", "Field2", "Field3", "Field4", "Field5", "Field10", "Field16", "Field17", "Field18",
                     "Field19", "Field20"},
                    [&](BulkInsert &ins) {
                        qint64 i = 0;
                        for (const Office &o : m_offices) {
                            if (o.coop)
                                continue;
                            ++i;
                            // i counts only non-co-operative offices, from 1; dates take one of
                            // three formats in turn, so i = 1 gives "yyyy.MM.dd", 2 "yyyyMMdd" and
                            // 3 "yyyy/MM/dd".
                            const QDate opened = QDate(1970, 1, 1).addDays(i % 19000);
                            const QString date = i % 3 == 0   ? opened.toString(QStringLiteral("yyyy/MM/dd"))
                                                 : i % 3 == 1 ? opened.toString(QStringLiteral("yyyy.MM.dd"))
                                                              : opened.toString(QStringLiteral("yyyyMMdd"));
                            // Rows fail in set ways: every 97th row has bank code 999, every 89th
                            // an empty location, every 83rd a changed name, and every 101st no
                            // date.
                            const QString part1 = i % 97 == 0 ? QStringLiteral("999") + o.number : o.bank + o.number;
                            if (!ins.insert({part1, i % 89 == 0 ? QString() : o.district + o.centre + o.group, "",
                                             i % 83 == 0 ? o.name + QStringLiteral(" EXTENSION COUNTER") : o.name,
                                             QStringLiteral("%1, STATION ROAD").arg(i % 500),
                                             i % 101 == 0 ? SqlValue() : SqlValue(date), "1", "1", "", "0", "0"}))
                                return false;
                        }
                        return true;
                    },
                    error);
    // The external file's handle is closed before the register's is restored, so each handle is
    // closed exactly once.
    sqlite3_close(m_db);
    m_db = old;
    return ok;
}

// Builds the external file's path from the register's path: same folder, base name plus
// "-external.db".
QString OldGenerator::externalFile(const QString &oldFile)
{
    const QFileInfo info(oldFile);
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("-external.db"));
}
