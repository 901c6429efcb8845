#include "Generator.h"

#include "BulkInsert.h"
#include "ConfigIni.h"
#include "DataSourceRegistry.h"
#include "Installation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <sqlite3.h>

namespace {

const QString kSection = QStringLiteral("INSTALL");
const QString kCreator = QStringLiteral("ADMIN");

// The fictional bank of a generated installation.
const QString kBankId = QStringLiteral("047");
const QString kBankName = QStringLiteral("ZENITH NATIONAL BANK");

QString pad(qint64 n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

// A telephone number as every window takes it: the code of the exchange
// and the number, in digits only.
QString phone(FictionalData &random)
{
    const qint64 exchange = 2000 + random.below(8000);
    return QStringLiteral("0%1%2").arg(exchange).arg(200000 + random.below(799999));
}

// An office's e-mail address as the windows take it: their check wants a
// suffix of two or three letters, so the fictional bank's domain ends in
// "zz", a country code that is never given out.
QString email(const QString &office) { return QStringLiteral("br%1@zenithbank.zz").arg(office.toLower()); }

struct Connection
{
    sqlite3 *db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

bool open(const QString &file, Connection &c, QString *error)
{
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &c.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *error = QStringLiteral("Could not open %1").arg(file);
        return false;
    }
    sqlite3_busy_timeout(c.db, 5000);
    // A large page cache keeps the indexes of the big tables in memory while they fill.
    return sqlite3_exec(c.db, "PRAGMA foreign_keys=ON; PRAGMA cache_size=-262144", nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

// Groups of banks: code, name, group type, width of their bank codes, bank type.
struct BankGroup
{
    const char *code, *name, *type;
    int width;
    const char *bankType;
};
const BankGroup kBankGroups[] = {
    {"1", "STATE BANK GROUP", "A", 3, "A"},
    {"2", "NATIONALISED BANKS", "A", 3, "A"},
    {"3", "PRIVATE SECTOR BANKS", "A", 3, "A"},
    {"4", "FOREIGN BANKS", "A", 3, "A"},
    {"5", "REGIONAL RURAL BANKS", "A", 3, "A"},
    {"6", "SMALL FINANCE BANKS", "A", 3, "A"},
    {"7", "URBAN CO-OPERATIVE BANKS", "B", 5, "B"},
    {"8", "STATE CO-OPERATIVE BANKS", "B", 5, "B"},
    {"9", "DISTRICT CENTRAL CO-OPERATIVE BANKS", "B", 5, "B"},
    {"10", "FINANCIAL INSTITUTIONS", "B", 5, "B"},
};

// The columns of a Proforma I return that its windows store as the empty
// text when the return gives them no value.
const QStringList kProforma1Empty = {
    "PRFM1_AD_CAT",          "PRFM1_AD_CNTR_CD",         "PRFM1_AUTH_REF_NO",     "PRFM1_BUS_OTHERS",
    "PRFM1_BUS_STAT_TYPE",   "PRFM1_CCAT_BK_NAME",       "PRFM1_CCAT_BRNCH_NAME", "PRFM1_CENTRE_OTHERS",
    "PRFM1_COM_OTHERS",      "PRFM1_CURR_CHEST_BK_NAME", "PRFM1_CURR_CHEST_BRNCH_NAME", "PRFM1_CURR_CH_AR",
    "PRFM1_CURR_CH_CD",      "PRFM1_CURR_CH_TYP",        "PRFM1_DISTN_OF_NRST_CURR_CH", "PRFM1_FAX_NO",
    "PRFM1_FL_CURR",         "PRFM1_ISO_CERT",           "PRFM1_MICR_CD",         "PRFM1_NAIO_ATTACHED",
    "PRFM1_NAIO_OTHERS",     "PRFM1_NATURE_OTHERS",      "PRFM1_POP_RNG_GRP_CD",  "PRFM1_PRT1_OF_NRST_CURR_CH",
    "PRFM1_REPO_IND",        "PRFM1_SIGN_PER",           "PRFM1_SIGN_PER_DEPT",   "PRFM1_SIGN_PH_EMAIL",
    "PRFM1_SML_COIN_IND",    "PRFM1_STATE_OTHERS",       "PRFM1_TEHSIL_SUBDIV_CODE", "PRFM1_UCN_FOR_C_CAT",
    "PRFM1_WRK_STAT_IND"};

const char *const kRegions[] = {"NORTHERN REGION", "SOUTHERN REGION", "EASTERN REGION",
                                "WESTERN REGION",  "CENTRAL REGION",  "NORTH-EASTERN REGION"};
const char *const kNaioStatuses[] = {"85", "86", "87", "88", "89", "90", "91", "92", "93", "99"};
const char *const kNaioKinds[] = {" EXTENSION COUNTER", " SATELLITE OFFICE", " MOBILE OFFICE", " SERVICE POINT",
                                  " MOBILE ATM",        " ATM",              " OFFSITE ATM",  " REP OFFICE",
                                  " BC OUTLET",         " OFFICE"};

} // namespace

Generator::Generator(QString programFolder, double scale, quint64 seed)
    : m_folder(std::move(programFolder)), m_scale(scale), m_random(seed), m_names(FictionalData::mix(seed))
{
}

bool Generator::ensureInstallation(const QString &programFolder, QString *error)
{
    const ConfigIni ini(programFolder + QStringLiteral("/config.INI"));
    if (ini.readKey(kSection, QStringLiteral("BANKID")).isEmpty()
        && !ini.writeKeys(kSection, {{QStringLiteral("BANKID"), kBankId},
                                     {QStringLiteral("BANKNAME"), kBankName},
                                     {QStringLiteral("BANKTYPE"), QStringLiteral("0")},
                                     {QStringLiteral("ISPUBLIC"), QStringLiteral("1")},
                                     {QStringLiteral("RRB"), QStringLiteral("False")}},
                          error))
        return false;
    return Installation::createDatabases(programFolder, error)
           && Installation::registerDataSources(programFolder, error,
                                                DataSourceRegistry::registryFileIn(configFolder(programFolder)));
}

QString Generator::configFolder(const QString &programFolder)
{
    return programFolder + QStringLiteral("/config");
}

qint64 Generator::scaled(qint64 base) const { return std::max<qint64>(1, std::llround(double(base) * m_scale)); }

bool Generator::exec(sqlite3 *db, const QString &sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(message));
    sqlite3_free(message);
    return false;
}

bool Generator::fill(sqlite3 *db, const QString &table, const QStringList &columns, const Filler &filler,
                     QString *error, const QStringList &emptyTexts)
{
    QElapsedTimer timer;
    timer.start();
    if (!exec(db, QStringLiteral("BEGIN"), error))
        return false;
    bool ok = exec(db, QStringLiteral("DELETE FROM ") + table, error);
    if (ok) {
        BulkInsert insert(db, table, columns, emptyTexts);
        ok = insert.isValid();
        if (!ok)
            *error = table + QStringLiteral(": ") + insert.error();
        ok = ok && filler(insert, error);
        if (!ok && error->isEmpty())
            *error = table + QStringLiteral(": ") + insert.error();
    }
    if (!ok || !exec(db, QStringLiteral("COMMIT"), error)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    TableCount count{table, 0, double(timer.nsecsElapsed()) / 1e9};
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, QStringLiteral("SELECT count(*) FROM %1").arg(table).toUtf8().constData(), -1, &stmt,
                           nullptr)
            == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        count.rows = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    m_counts.push_back(count);
    if (onTableDone)
        onTableDone(count);
    return true;
}

QDate Generator::randomDate(const QDate &from, const QDate &to)
{
    return from.addDays(m_random.below(std::max<qint64>(1, from.daysTo(to) + 1)));
}

QString Generator::centreCode(qint64 centre) const
{
    const District &d = m_districts[size_t(m_centreDistrict[size_t(centre)])];
    return pad(centre - d.firstCentre, 3);
}

QString Generator::band(qint64 population) const
{
    for (const Band &b : m_bands)
        if (population >= b.low && population <= b.high)
            return QString::number(b.code);
    return QString();
}

std::pair<QString, QString> Generator::block(const Office &o) const
{
    const District &d = m_districts[size_t(o.district)];
    if (d.blocks <= 0)
        return {};
    const qint64 k = 1 + (o.centre - d.firstCentre) % d.blocks;
    return {d.code + pad(k, 2), m_names.placeName(20000 + d.firstBlock + k - 1)};
}

QString Generator::ucn2(const Office &o) const
{
    return m_districts[size_t(o.district)].code + centreCode(o.centre) + band(m_population[size_t(o.centre)]);
}

bool Generator::run(QString *error)
{
    const ConfigIni ini(m_folder + QStringLiteral("/config.INI"));
    m_bankId = ini.readKey(kSection, QStringLiteral("BANKID"));
    m_bankName = ini.readKey(kSection, QStringLiteral("BANKNAME"));
    if (m_bankId.isEmpty() || m_bankId.size() > 5) {
        *error = QStringLiteral("%1 names no bank of up to 5 characters").arg(ini.path());
        return false;
    }
    m_counts.clear();
    return fillMasters(error) && fillMain(error);
}

bool Generator::fillMasters(QString *error)
{
    Connection c;
    if (!open(Installation::masterDatabaseFile(m_folder), c, error))
        return false;
    const QDate start(1990, 4, 1);

    const qint64 states = std::min<qint64>(99, scaled(kStates));
    m_states.clear();
    bool ok = fill(c.db, QStringLiteral("ZEV_KUL_M_ST"),
                   {"ST_TRAN_ID", "ST_CD", "ST_NAME", "ST_REG_CD", "ST_VUSK_RO_CD", "ST_TOVRIM_RO_CD", "START_DATE",
                    "CreatedId", "CreatedDateTime", "UpdatedId", "UpdatedDateTime", "CENSUS_ST_CD"},
                   [&](BulkInsert &ins, QString *) {
                       for (qint64 s = 1; s <= states; ++s) {
                           m_states.push_back({pad(s, 2), m_names.placeName(s) + QStringLiteral(" PRADESH")});
                           if (!ins.insert({s, m_states.back().code, m_states.back().name, 1 + (s - 1) % 6,
                                            QString::number(1 + (s - 1) % 18), QString::number(1 + (s - 1) % 18),
                                            date(start), kCreator, date(start), kCreator, date(start), pad(s, 2)}))
                               return false;
                       }
                       return true;
                   },
                   error);

    const qint64 districts = std::min<qint64>(999, std::max(states, scaled(kDistricts)));
    const qint64 centres = std::min(districts * 1000, std::max(districts, scaled(kCentres)));
    const qint64 blocks = std::min(districts * 99, scaled(kBlocks));
    m_districts.clear();
    ok = ok
         && fill(c.db, QStringLiteral("ZEV_KUL_M_DIST"),
                 {"DIST_TRANS_ID", "DIST_CD", "DIST_NAME", "DIST_ST_CD", "DIST_TYPE", "DIST_H_Q", "START_DATE",
                  "CreatedId", "CreatedDateTime", "UpdatedId", "UpdatedDateTime", "CENSUS_DST_CD"},
                 [&](BulkInsert &ins, QString *) {
                     qint64 firstCentre = 1;
                     for (qint64 d = 0; d < districts; ++d) {
                         const int state = int(d * states / districts);
                         const qint64 n = centres / districts + (d < centres % districts ? 1 : 0);
                         const int b = int(blocks / districts + (d < blocks % districts ? 1 : 0));
                         const QString name = m_names.placeName(5000 + d);
                         m_districts.push_back({pad(d + 1, 3), name, state, firstCentre, n, b});
                         firstCentre += n;
                         if (!ins.insert({d + 1, pad(d + 1, 3), name, m_states[size_t(state)].code, "1", name,
                                          date(start), kCreator, date(start), kCreator, date(start), pad(d + 1, 3)}))
                             return false;
                     }
                     return true;
                 },
                 error);

    ok = ok
         && fill(c.db, QStringLiteral("ZEV_KUL_M_DEV_BLK"),
                 {"DEV_BLK_TRAN_ID", "DEV_BLK_CD", "DEV_BLK_NAME", "DEV_BLK_DIST_CD", "CreatedId", "CreatedDateTime",
                  "START_DATE", "UpdatedId", "UpdatedDateTime", "CENSUS_DEV_CD"},
                 [&](BulkInsert &ins, QString *) {
                     qint64 id = 0;
                     for (District &d : m_districts) {
                         d.firstBlock = id + 1;
                         for (int k = 1; k <= d.blocks; ++k) {
                             ++id;
                             if (!ins.insert({id, d.code + pad(k, 2), m_names.placeName(20000 + id), d.code, kCreator,
                                              date(start), date(start), kCreator, date(start), d.code + pad(k, 2)}))
                                 return false;
                         }
                     }
                     return true;
                 },
                 error);

    // Most centres are villages; a few are towns and cities.
    m_population.assign(size_t(centres + 1), 0);
    m_centreDistrict.assign(size_t(centres + 1), 0);
    for (size_t d = 0; d < m_districts.size(); ++d)
        for (qint64 i = 0; i < m_districts[d].centres; ++i) {
            const qint64 id = m_districts[d].firstCentre + i;
            m_centreDistrict[size_t(id)] = int(d);
            const qint64 u = m_random.below(1000);
            m_population[size_t(id)] = int(u < 800   ? m_random.between(150, 9999)
                                           : u < 960 ? m_random.between(10000, 99999)
                                           : u < 995 ? m_random.between(100000, 999999)
                                                     : m_random.between(1000000, 12000000));
        }
    const QDate census(2001, 3, 1);
    auto censusGroup = [](qint64 pop) { return pop < 5000 ? 1 : pop < 100000 ? 2 : pop < 1000000 ? 3 : 4; };
    ok = ok
         && fill(c.db, QStringLiteral("ZEV_KUL_M_CNTR"),
                 {"CNTR_TRAN_ID", "CNTR_ID", "CNTR_NAME", "CNTR_CD", "CNTR_POP", "CNTR_CNS_GRP_CD", "CENSUS_CNT_CD",
                  "CNTR_DEV_BLK_CD", "START_DATE", "CreatedId", "CreatedDateTime", "UpdatedId", "UpdatedDateTime"},
                 [&](BulkInsert &ins, QString *) {
                     for (qint64 id = 1; id <= centres; ++id) {
                         const District &d = m_districts[size_t(m_centreDistrict[size_t(id)])];
                         const qint64 pop = m_population[size_t(id)];
                         const SqlValue block = d.blocks > 0
                                                    ? SqlValue(d.code + pad(1 + (id - d.firstCentre) % d.blocks, 2))
                                                    : SqlValue();
                         if (!ins.insert({id, id, centreName(id), centreCode(id), pop, censusGroup(pop),
                                          pad(id, 8), block, date(census), kCreator, date(census), kCreator,
                                          date(census)}))
                             return false;
                     }
                     return true;
                 },
                 error);
    ok = ok
         && fill(c.db, QStringLiteral("ZEV_KUL_M_CNTR_DIST"),
                 {"CNTR_ID", "CNTR_DIST_CD", "EFFECTIVE_DATE", "CreatedId", "CreatedDateTime", "UpdatedId",
                  "UpdatedDateTime"},
                 [&](BulkInsert &ins, QString *) {
                     for (qint64 id = 1; id <= centres; ++id)
                         if (!ins.insert({id, m_districts[size_t(m_centreDistrict[size_t(id)])].code, date(census),
                                          kCreator, date(census), kCreator, date(census)}))
                             return false;
                     return true;
                 },
                 error);

    ok = ok
         && fill(c.db, QStringLiteral("ZEV_KUL_M_AD_CNTR"),
                 {"AD_CNTR_CD", "AD_CNTR_NAME", "AD_CNTR_ECD_JUR", "CreatedId", "CreatedDateTime", "UpdatedId",
                  "UpdatedDateTime"},
                 [&](BulkInsert &ins, QString *) {
                     for (qint64 i = 1; i <= scaled(60); ++i) {
                         const District &d = m_districts[size_t(m_random.below(qint64(m_districts.size())))];
                         if (!ins.insert({QString::number(i), d.name, d.name + QStringLiteral(" DISTRICT"), kCreator,
                                          date(start), kCreator, date(start)}))
                             return false;
                     }
                     return true;
                 },
                 error);

    // Banks: the installation's own bank among them, in a group of its width.
    const qint64 banks = scaled(kBanks);
    m_bankGroup.clear();
    ok = ok
         && fill(c.db, QStringLiteral("ZEV_KUL_M_BK"),
                 {"BK_TRAN_ID", "BK_WRK_CD", "BK_CD", "BK_TYPE", "BK_NAME", "BK_GRP_CD", "BK_SHRT_NAME",
                  "BK_SCH_UNSCH_FLG", "BK_STAT", "BK_DT_OF_OPEN", "BK_HO_ADD1", "BK_HO_ST", "BK_HO_DIST", "BK_HO_PIN",
                  "START_DATE", "CreatedId", "CreatedDateTime", "UpdatedId", "UpdatedDateTime"},
                 [&](BulkInsert &ins, QString *) {
                     const qint64 groups = qint64(std::size(kBankGroups));
                     for (qint64 i = 1; i <= banks + 1; ++i) {
                         QString code, name;
                         qint64 g = (i - 1) * groups / std::max<qint64>(1, banks);
                         if (i <= banks) {
                             code = pad(i, kBankGroups[g].width);
                             name = m_names.placeName(30000 + i) + (kBankGroups[g].bankType[0] == 'B'
                                                                        ? QStringLiteral(" CO-OPERATIVE BANK")
                                                                        : QStringLiteral(" BANK"));
                             if (code == m_bankId)
                                 name = m_bankName;
                         } else if (m_bankGroup.isEmpty()) {
                             // The installation's bank was not among the generated ones.
                             g = m_bankId.size() <= 3 ? 1 : 6;
                             code = m_bankId;
                             name = m_bankName;
                         } else {
                             break;
                         }
                         if (code == m_bankId)
                             m_bankGroup = QString::fromLatin1(kBankGroups[g].code);
                         const State &st = m_states[size_t(m_random.below(qint64(m_states.size())))];
                         if (!ins.insert({i, QString::fromLatin1(kBankGroups[g].code) + code, code,
                                          kBankGroups[g].bankType, name, kBankGroups[g].code, name.left(20),
                                          i % 7 ? "S" : "U", "0", date(randomDate(QDate(1900, 1, 1), QDate(2015, 1, 1))),
                                          QStringLiteral("HEAD OFFICE, ") + st.name, st.code, QString(),
                                          QString::number(m_random.between(110001, 855999)), date(start), kCreator,
                                          date(start), kCreator, date(start)}))
                             return false;
                     }
                     return true;
                 },
                 error);

    // The sequences go on from the numbers used.
    const struct { const char *sequence, *table, *column; } sequences[] = {
        {"ZEV_KUL_S_ST", "ZEV_KUL_M_ST", "ST_TRAN_ID"},
        {"ZEV_KUL_S_DIS", "ZEV_KUL_M_DIST", "DIST_TRANS_ID"},
        {"ZEV_KUL_S_CNTR", "ZEV_KUL_M_CNTR", "CNTR_TRAN_ID"},
        {"ZEV_KUL_S_DEV_BLK", "ZEV_KUL_M_DEV_BLK", "DEV_BLK_TRAN_ID"},
        {"ZEV_KUL_S_BK", "ZEV_KUL_M_BK", "BK_TRAN_ID"}};
    for (const auto &s : sequences)
        ok = ok
             && exec(c.db,
                     QStringLiteral("UPDATE ZEV_SEQUENCE SET LAST_VALUE = (SELECT COALESCE(MAX(%1), 0) FROM %2) "
                                    "WHERE SEQ_NAME = '%3'")
                         .arg(QLatin1String(s.column), QLatin1String(s.table), QLatin1String(s.sequence)),
                     error);
    return ok && exec(c.db, QStringLiteral("ANALYZE"), error);
}

bool Generator::fillMain(QString *error)
{
    Connection c;
    if (!open(Installation::mainDatabaseFile(m_folder), c, error))
        return false;
    const QDate start(1990, 4, 1);

    m_bands.clear();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(c.db,
                           "SELECT POP_RNG_GRP_CD, POP_RNG_GRP_POP_LW_LMT, POP_RNG_GRP_POP_UP_LMT, "
                           "POP_RNG_GRP_POP_GRP_CD FROM ZEV_KUL_M_POP_RNG_GRP ORDER BY POP_RNG_GRP_POP_LW_LMT",
                           -1, &stmt, nullptr)
        == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            m_bands.push_back({sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1),
                               sqlite3_column_int64(stmt, 2), sqlite3_column_int64(stmt, 3)});
    sqlite3_finalize(stmt);

    bool ok = fill(c.db, QStringLiteral("ZEV_KUL_M_REG"),
                   {"REG_CD", "REG_NAME", "REG_NOTI_NO", "CreatedId", "UpdatedId", "UpdatedDateTime",
                    "CreatedDateTime", "REG_EFCT_DT"},
                   [&](BulkInsert &ins, QString *) {
                       for (qint64 r = 1; r <= qint64(std::size(kRegions)); ++r)
                           if (!ins.insert({r, kRegions[r - 1], QStringLiteral("REG/%1").arg(r), kCreator, kCreator,
                                            date(start), date(start), date(start)}))
                               return false;
                       return true;
                   },
                   error);
    ok = ok
         && fill(c.db, QStringLiteral("ZEV_KUL_M_CT"),
                 {"CT_TRAN_ID", "CT_CD", "CT_NAME", "CT_ST_CD", "CreatedId", "CreatedDateTime", "START_DATE",
                  "UpdatedId", "UpdatedDateTime"},
                 [&](BulkInsert &ins, QString *) {
                     const qint64 cities = std::min(qint64(m_districts.size()), scaled(250));
                     for (qint64 i = 1; i <= cities; ++i) {
                         const District &d = m_districts[size_t((i - 1) * qint64(m_districts.size()) / cities)];
                         if (!ins.insert({i, i, d.name + QStringLiteral(" CITY"),
                                          m_states[size_t(d.state)].code.toLongLong(), kCreator, date(start),
                                          date(start), kCreator, date(start)}))
                             return false;
                     }
                     return true;
                 },
                 error);
    ok = ok
         && exec(c.db,
                 QStringLiteral("UPDATE ZEV_SEQUENCE SET LAST_VALUE = (SELECT COALESCE(MAX(CT_TRAN_ID), 0) "
                                "FROM ZEV_KUL_M_CT) WHERE SEQ_NAME = 'ZEV_KUL_S_CT'"),
                 error);
    ok = ok
         && fill(c.db, QStringLiteral("ZEV_KUL_M_BK_GRP"),
                 {"BK_GRP_CD", "BK_GRP_NAME", "BK_GRP_TYPE", "EFFECTIVE_DATE", "ActiveYNflag", "CreatedId",
                  "CreatedDateTime", "UpdatedId", "UpdatedDateTime", "maxval"},
                 [&](BulkInsert &ins, QString *) {
                     for (const BankGroup &g : kBankGroups)
                         if (!ins.insert({g.code, g.name, g.type, date(start), "Y", kCreator, date(start), kCreator,
                                          date(start), g.width}))
                             return false;
                     return true;
                 },
                 error);
    ok = ok && fillOffices(c.db, error) && fillProforma1(c.db, error) && fillProforma2(c.db, error);
    return ok && exec(c.db, QStringLiteral("ANALYZE"), error);
}

bool Generator::fillOffices(sqlite3 *db, QString *error)
{
    // Branch numbers complete the bank code to seven characters; an NAIO's
    // number is its base branch's number followed by a two-digit serial.
    const int width = 7 - int(m_bankId.size());
    const qint64 offices = scaled(kOffices);
    const qint64 maxBranches = qint64(std::pow(10.0, width)) - 1;
    const qint64 branches = std::min(maxBranches, std::max<qint64>(1, std::llround(double(offices) * 0.36)));
    const qint64 naios = std::min(offices - branches, branches * 99);

    // A branch stands in the larger of a few centres picked at random.
    auto pickCentre = [&]() {
        qint64 best = 1 + m_random.below(qint64(m_population.size()) - 1);
        for (int k = 0; k < 2; ++k) {
            const qint64 other = 1 + m_random.below(qint64(m_population.size()) - 1);
            if (m_population[size_t(other)] > m_population[size_t(best)])
                best = other;
        }
        return best;
    };
    m_offices.clear();
    m_offices.reserve(size_t(branches + naios));
    for (qint64 b = 1; b <= branches; ++b) {
        const qint64 centre = pickCentre();
        m_offices.push_back({pad(b, width), QStringLiteral("00"), branchName(centre),
                             QString(), m_centreDistrict[size_t(centre)], centre,
                             randomDate(QDate(1960, 1, 1), QDate(2024, 12, 31))});
    }
    std::vector<int> serials(size_t(branches), 0);
    for (qint64 n = 0; n < naios; ++n) {
        qint64 base = m_random.below(branches);
        while (serials[size_t(base)] >= 99)
            base = (base + 1) % branches;
        const Office &b = m_offices[size_t(base)];
        const int kind = int(m_random.below(qint64(std::size(kNaioKinds))));
        m_offices.push_back({b.number + pad(++serials[size_t(base)], 2), QStringLiteral("01"),
                             centreName(b.centre) + QString::fromLatin1(kNaioKinds[kind]), b.number, b.district,
                             b.centre, randomDate(b.opened, QDate(2025, 6, 30))});
    }

    return fill(
        db, QStringLiteral("ZEV_KUL_M_BRNCH"),
        {"BRNCH_BK_CD",         "BRNCH_BRNCH_NO",     "BRNCH_TYPE",           "BRNCH_NAME",
         "BK_GRP_CD",           "BRNCH_AD_CNTR_CD",   "BRNCH_CNTR_ID",        "BRNCH_DIST_ID",
         "BRNCH_WRK_STAT_IND",  "BRNCH_BUS_STAT",     "BRNCH_BASE_BRNCH_UCN", "BRNCH_DT_OF_BRNCH_OPN",
         "BRNCH_DT_OF_BRNCH_CLS", "BRNCH_LICENSE_DT", "BRNCH_LICENSE_NO",     "BRNCH_ZEV_REF_NO",
         "BRNCH_ZEV_REF_DT",    "BRNCH_CNTR_CD",      "BRNCH_DIST_CD",        "BRNCH_POP_RNG_GRP_CD",
         "BRNCH_ST_CD",         "BRNCH_DEV_BLK_CD",   "BRNCH_BK_NAME",        "BRNCH_ST_NAME",
         "BRNCH_DIST_NAME",     "BRNCH_CNTR_NAME",    "BRNCH_ADDR",           "BRNCH_ADDR1",
         "BRNCH_ADDR2",         "BRNCH_PIN",          "BRNCH_PH_NO",          "BRNCH_EMAIL_ID",
         "BRNCH_BKD_UNBKD",     "BRNCH_DESIG_CD",     "BRNCH_GOVT_BUS_IND",   "BRNCH_STATE_BUS_IND",
         "BRNCH_TECH_STAT",     "BRNCH_COMU_FAC",     "BRNCH_AD_CAT",         "BRNCH_CURR_CH_TYP",
         "BRNCH_REPO_IND",      "BRNCH_SML_COIN_IND", "BRNCH_NAIO_ATTACHED",  "BRNCH_SIGN_PER",
         "BRNCH_DESIGNATION",   "CreatedId",          "CreatedDateTime",      "UpdatedId",
         "UpdatedDateTime",     "BRNCH_DEV_BLK_NAME"},
        [&](BulkInsert &ins, QString *err) {
            if (!exec(db, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'ZEV_KUL_M_BRNCH'"), err))
                return false;
            for (size_t i = 0; i < m_offices.size(); ++i) {
                const Office &o = m_offices[i];
                const District &d = m_districts[size_t(o.district)];
                const State &st = m_states[size_t(d.state)];
                const bool naio = o.type == QLatin1String("01");
                const bool closed = m_random.chance(0.04);
                const bool chest = !naio && m_random.chance(0.05);
                const bool dealer = !naio && m_random.chance(0.1);
                const QString status = naio ? QString::fromLatin1(kNaioStatuses[m_random.below(10)])
                                            : pad(1 + m_random.below(8), 2);
                // The office's block and its name, as the branch master
                // stores them (none for a district without blocks).
                const auto [blockCode, blockName] = block(o);
                const SqlValue block = blockCode.isEmpty() ? SqlValue() : SqlValue(blockCode);
                const SqlValue blockNamed = blockCode.isEmpty() ? SqlValue() : SqlValue(blockName);
                if (!ins.insert(
                        {m_bankId, o.number, o.type, o.name, m_bankGroup,
                         dealer ? SqlValue(QString::number(1 + m_random.below(scaled(60)))) : SqlValue(""), o.centre,
                         o.district + 1, closed ? "2" : "0", status,
                         naio ? SqlValue(m_bankId + o.baseNumber) : SqlValue(""), date(o.opened),
                         closed ? SqlValue(date(randomDate(o.opened, QDate(2025, 9, 30)))) : SqlValue(),
                         date(o.opened.addDays(-30)), QStringLiteral("LIC/%1/%2").arg(m_bankId, o.number),
                         QStringLiteral("ZEV/%1/%2").arg(o.opened.year()).arg(i + 1), date(o.opened.addDays(-60)),
                         centreCode(o.centre), d.code, band(m_population[size_t(o.centre)]), st.code, block,
                         m_bankName, st.name, d.name, centreName(o.centre),
                         QStringLiteral("%1, MAIN ROAD").arg(1 + m_random.below(500)), QStringLiteral("STATION ROAD"),
                         centreName(o.centre), QString::number(110001 + (d.state % 8) * 100000 + m_random.below(99999)),
                         phone(m_random),
                         email(o.number), m_random.chance(0.5) ? "0" : "1",
                         naio ? "" : (dealer ? " 1, 3" : " 1"), naio ? "" : " 1", naio ? "" : " 1",
                         QString::number(2 + m_random.below(3)), "4", dealer ? "A" : "", chest ? "1" : "",
                         chest ? "1" : "0", chest ? "1" : "0", "0", m_names.personName(i), "BRANCH MANAGER", kCreator,
                         date(o.opened), kCreator, date(o.opened), blockNamed}))
                    return false;
            }
            return true;
        },
        error);
}

bool Generator::fillProforma1(sqlite3 *db, QString *error)
{
    const qint64 returns = scaled(kProforma1);
    return fill(
        db, QStringLiteral("ZEV_KUL_T_PRFM1"),
        {"PRFM1_ID",          "PRFM1_BK_CD",          "PRFM1_DATE",         "PRFM1_BRNCH_NO",
         "PRFM1_UCN_PART_1",  "PRFM1_UCN_PART_2",     "PRFM1_BRNCH_TYPE",   "PRFM1_BRNCH_NAME",
         "PRFM1_BKD_UNBKD",   "PRFM1_FL_INDEPENDENT", "PRFM1_UCN_II",       "PRFM1_POST_OFF",
         "PRFM1_BK_NAME",     "PRFM1_ST_NAME",        "PRFM1_DIST_NAME",    "PRFM1_CNTR_NAME",
         "PRFM1_LICENSE_NO",  "PRFM1_LICENSE_DT",     "PRFM1_DT_OF_BRNCH_OPN", "PRFM1_CNTR_ID",
         "PRFM1_Population",  "PRFM1_CNTR_CD",        "PRFM1_DIST_ID",      "PRFM1_DIST_CD",
         "PRFM1_ST_CD",       "PRFM1_ADDR",           "PRFM1_ADDR1",        "PRFM1_ADDR2",
         "PRFM1_PIN",         "PRFM1_DESIG_CD",       "PRFM1_BUS_STAT",     "PRFM1_GOVT_BUS_IND",
         "PRFM1_STATE_BUS_IND", "PRFM1_TECH_STAT",    "PRFM1_COMU_FAC",     "PRFM1_BASE_BRNCH_ID",
         "PRFM1_TRAN_RMK",    "PRFM1_ZEV_REF_NO",     "PRFM1_PH_NO",        "PRFM1_NAME",
         "PRFM1_EMAIL_ID",    "APPROVAR_ID",          "UpdatedId",          "CreatedId",
         "UpdatedDateTime",   "CreatedDateTime",      "PRFM1_DEV_BLK_CD",   "PRFM1_DEV_BLK_NAME",
         "PRFM1_GENPERMISSION", "PRFM1_EC_UPGRADE"},
        [&](BulkInsert &ins, QString *) {
            for (qint64 id = 1; id <= returns; ++id) {
                // Every office has its opening return; the rest report offices again.
                const Office &o = m_offices[size_t(id <= qint64(m_offices.size())
                                                       ? id - 1
                                                       : m_random.below(qint64(m_offices.size())))];
                const District &d = m_districts[size_t(o.district)];
                const bool naio = o.type == QLatin1String("01");
                const QDate filed = o.opened.addDays(m_random.between(1, 30));
                const auto [blockCode, blockName] = block(o);
                // As the windows store it: the office's block, and for a
                // branch or office no general permission, a regular opening.
                if (!ins.insert(
                        {id, m_bankId, date(filed), o.number, m_bankId + o.number, naio ? SqlValue(ucn2(o)) : SqlValue(""),
                         o.type, o.name, m_random.chance(0.7) ? "Y" : "N", "Y", naio ? SqlValue(ucn2(o)) : SqlValue(""),
                         centreName(o.centre), m_bankName, m_states[size_t(d.state)].name, d.name,
                         centreName(o.centre), QStringLiteral("LIC/%1/%2").arg(m_bankId, o.number),
                         date(o.opened.addDays(-30)), date(o.opened), 0, m_population[size_t(o.centre)],
                         centreCode(o.centre), 0, d.code, m_states[size_t(d.state)].code,
                         // The building as the windows store it, with a blank after it.
                         QStringLiteral("%1, MAIN ROAD ").arg(1 + m_random.below(500)), "STATION ROAD",
                         centreName(o.centre), QString::number(110001 + m_random.below(744999)),
                         naio ? "" : " 1", naio ? QString::fromLatin1(kNaioStatuses[m_random.below(10)]) : "01",
                         naio ? "" : " 1", naio ? "" : " 1", naio ? "" : "3", naio ? "" : "4", o.baseNumber,
                         QStringLiteral("OPENING OF %1").arg(o.name), QStringLiteral("ZEV/%1").arg(id),
                         phone(m_random),
                         "BRANCH MANAGER", email(o.number), "", kCreator,
                         kCreator, date(filed), date(filed), blockCode, blockName, naio ? "" : "N",
                         naio ? "" : "REGULAR"}))
                    return false;
            }
            return true;
        },
        error, kProforma1Empty);
}

bool Generator::fillProforma2(sqlite3 *db, QString *error)
{
    const qint64 returns = scaled(kProforma2);
    return fill(
        db, QStringLiteral("ZEV_KUL_T_PRFM2"),
        {"PRFM2_ID",              "PRFM2_BRNCH_TYPE",      "PRFM2_DATE",          "PRFM2_BK_CD",
         "PRFM2_BK_NAME",         "PRFM2_BRNCH_NO",        "PRFM2_BRNCH_NAME",    "PRFM2_UCN_II",
         "PRFM2_BRNCH_ID",        "PRFM2_N_BUS_STAT",      "PRFM2_STATUS_DT",     "PRFM2_N_WRK_STAT_IND",
         "PRFM2_DESIG_CD",        "PRFM2_BUS_STAT_DT",     "PRFM2_N_TECH_STAT",   "PRFM2_TECH_STAT_DT",
         "PRFM2_N_GOVT_BUS_IND",  "PRFM2_GOVT_BUS_IND_DT", "PRFM2_N_STAT_BUS_IND", "PRFM2_STAT_BUS_IND_DT",
         "PRFM2_N_ADDR",          "PRFM2_ADDR_DT",         "PRFM2_PIN",           "PRFM2_N_ST_CD",
         "PRFM2_ST_NAME",         "PRFM2_DIST_CD",         "PRFM2_DIST_NAME",     "PRFM2_CNTR_CD",
         "PRFM2_CNTR_NAME",       "PRFM2_Population",      "PRFM2_POP_GRP_CD",    "PRFM2_CLS_REASON",
         "PRFM2_DT_OF_BRNCH_CLS", "PRFM2_ZEV_REF_NO",      "PRFM2_ZEV_REF_DT",    "PRFM2_O_GOVT_BUS_IND",
         "APPROVAR_ID",           "CreatedId",             "CreatedDateTime",     "UpdatedId",
         "UpdatedDateTime",       "PRFM2_CLS_BK_CODE",     "PRFM2_N_BASE_BRNCH_UCN", "PRFM2_BASE_BRNCH_NAME"},
        [&](BulkInsert &ins, QString *) {
            for (qint64 id = 1; id <= returns; ++id) {
                const Office &o = m_offices[size_t(m_random.below(qint64(m_offices.size())))];
                const District &d = m_districts[size_t(o.district)];
                const bool naio = o.type == QLatin1String("01");
                const QDate changed = randomDate(o.opened.addDays(1), QDate(2025, 9, 30));
                const QDate filed = changed.addDays(m_random.between(1, 20));
                const int kind = int(m_random.below(12)); // 0, 1: closure or merger; 2 to 11: a change only
                const bool closure = kind < 2;
                // Every item the return reports takes effect on the day of
                // the change, as the windows require.
                const SqlValue effective(date(changed));
                const QString band = this->band(m_population[size_t(o.centre)]);
                // A NAIO reports no technology of its own; a merger names the
                // merging office, a NAIO its base branch, as the windows do.
                const QString technology = QString::number(2 + m_random.below(3));
                const SqlValue merging = kind == 1 ? SqlValue(o.number) : SqlValue();
                const SqlValue base = naio ? SqlValue(m_bankId + o.baseNumber) : SqlValue();
                const SqlValue baseName = naio ? SqlValue(branchName(o.centre)) : SqlValue();
                // A closure is advised as its window takes it: a NAIO's with
                // the code of a NAIO closed, which the NAIO window takes as
                // its working status and closure reason, a branch's with
                // the code of a branch closed; a merger alike for both.
                const char *const closed = naio ? "7" : "2";
                const char *const advice = closure ? (kind == 0 ? closed : "1") : "";
                if (!ins.insert(
                        {id, o.type, date(filed), m_bankId, m_bankName, o.number, o.name, ucn2(o), 0,
                         naio ? QString::fromLatin1(kNaioStatuses[m_random.below(10)]) : pad(1 + m_random.below(8), 2),
                         effective, closure ? advice : "0", naio ? "" : " 1, 3", effective,
                         naio ? QString() : technology, effective, naio ? "" : " 2", effective,
                         naio ? "" : " 3", effective, QStringLiteral("%1, NEW ROAD").arg(1 + m_random.below(500)),
                         effective, QString::number(110001 + m_random.below(744999)), m_states[size_t(d.state)].code,
                         m_states[size_t(d.state)].name, d.code, d.name, centreCode(o.centre), centreName(o.centre),
                         m_population[size_t(o.centre)], band, advice,
                         closure ? SqlValue(date(changed)) : SqlValue(), QStringLiteral("ZEV/CH/%1").arg(id),
                         date(filed.addDays(-1)), closure ? SqlValue(QString::number(1 + m_random.below(18))) : SqlValue(""),
                         "1", kCreator, date(filed), kCreator, date(filed), merging, base, baseName}))
                    return false;
            }
            return true;
        },
        error);
}
