#include "OldDataMigration.h"

#include "Db.h"
#include "Global.h"
#include "OdbcConnection.h"
#include "OdbcRows.h"
#include "SchemaUpgrade.h"
#include "modNew.h"
#include "clsAdCenterMaster.h"
#include "clsBank.h"
#include "clsBranch.h"
#include "clsBankGroup.h"
#include "clsCenterMaster.h"
#include "clsDevelopmentBlk.h"
#include "clsDistrictMaster.h"
#include "clsParameterMaster.h"
#include "clsRegionMaster.h"
#include "clsStateMaster.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

using Rule = ReadingRule;

// The most characters a column the phases fill holds, where the system fixes
// it: codes by their fixed widths, names by the boxes that show and edit
// them, user ids by the user windows, the code lists by their window.
constexpr int kState = 2;
constexpr int kDistrict = 3;
constexpr int kCentre = 3;
constexpr int kBlock = 5;
constexpr int kBank = 5;
constexpr int kBranchNumber = 6;
constexpr int kBankGroup = 2;
constexpr int kAdCentre = 5;
constexpr int kName = 100;
constexpr int kUser = 20;
constexpr int kCodeListCode = 10;
constexpr int kCodeListText = 100;

// The mapping's assignments in order, the key (its first line) first. A code
// the phase has not written yet is started as a new record without reading
// the table, which the phase emptied in its own transaction: the lookup the
// key assignment would make finds nothing. A code that came before, blanks
// around it aside (some classes look codes up trimmed), is assigned as usual
// and finds what was written for it.
template<class R>
PhaseRun::Apply<R> newCodesWithoutLookup(const QList<FieldMap<R>> &map, QSet<QString> &written)
{
    return [&map, &written](R &r, const QList<QVariant> &v, qint64) {
        const QString code = v.at(0).toString();
        const QString seen = code.trimmed();
        if (seen.isEmpty() || written.contains(seen)) {
            map.at(0).assign(r, v.at(0));
        } else {
            r.StartNew(code);
            written.insert(seen);
        }
        for (qsizetype i = 1; i < map.size(); ++i)
            map.at(i).assign(r, v.at(i));
    };
}

// --- the phases: what each reads and writes, and its mapping ---

bool copyCodeLists(PhaseRun &run)
{
    using R = clsParameterMaster;
    // The old code list is read by position: code, code type, text.
    const QList<FieldMap<R>> map = {
        {QStringLiteral("Code"), Rule::Code, {}, true, kCodeListCode, {}, 0},
        {QStringLiteral("CodeType"), Rule::CodeType, {}, true, kCodeListCode, {}, 1},
        {QStringLiteral("Description"), Rule::Text, {}, false, kCodeListText, {}, 2},
    };
    if (!run.resolve(0, map) || !run.begin())
        return false;
    R &codes = gParameterMaster();
    codes.setSQLfilter(QString());
    // The running number clears the record; the code is then found by its
    // type and code, so a code that comes again (next to its first row or
    // not) is one row with the later text, never a second row. No row holds
    // the running number yet (the phase's rows are numbered 1, 2, ... as
    // they are written, fewer than the rows read), so it is taken without a
    // lookup.
    return run.copy<R>(0, codes, map,
                       [](R &r, const QList<QVariant> &v, qint64 n) {
                           r.StartNew(int(n));
                           r.FindId(v.at(1).toString(), v.at(0).toString());
                           r.setValue(v.at(2).toString());
                       })
           && run.commit();
}

bool copyAdCentres(PhaseRun &run)
{
    using R = clsAdCenterMaster;
    const QList<FieldMap<R>> map = {
        {QStringLiteral("AD_CNTR_CD"), Rule::Code, textProperty<R>(&R::setAD_CNTR_CD), true, kAdCentre},
        {QStringLiteral("AD_CNTR_NAME"), Rule::TextOrEmpty, textProperty<R>(&R::setAD_CNTR_NAME)},
        {QStringLiteral("AD_CNTR_ECD_JUR"), Rule::TextOrEmpty, textProperty<R>(&R::setAD_CNTR_ECD_JUR)},
        {QStringLiteral("AD_CNTR_USR_CD"), Rule::TextOrEmpty, textProperty<R>(&R::setCreatedId), false, kUser},
        {QStringLiteral("AD_CNTR_USR_DT"), Rule::DayOf, dateProperty<R>(&R::setCreatedDateTime)},
    };
    R record;
    return run.resolve(0, map) && run.begin() && run.copy(0, record, map) && run.commit();
}

bool copyBankGroups(PhaseRun &run)
{
    using R = clsBankGroup;
    const QList<FieldMap<R>> map = {
        {QStringLiteral("BK_GRP_CD"), Rule::Code, textProperty<R>(&R::setBK_GRP_CD), true, kBankGroup},
        {QStringLiteral("BK_GRP_NAME"), Rule::TextOrEmpty, textProperty<R>(&R::setBK_GRP_NAME)},
        {QStringLiteral("BK_IND_COOP"), Rule::BankGroupType, textProperty<R>(&R::setBK_GRP_TYPE)},
        {QStringLiteral("BK_GRP_USR_CD"), Rule::TextOrEmpty, textProperty<R>(&R::setCreatedId), false, kUser},
        {QStringLiteral("BK_GRP_USR_DT"), Rule::DayOf, dateProperty<R>(&R::setCreatedDateTime)},
    };
    R record;
    return run.resolve(0, map) && run.begin() && run.copy(0, record, map) && run.commit();
}

// The centre record of the centre phase, which writes the centres as a bulk
// load. The phase writes every centre anew in one transaction and is the
// only writer of the centre tables until it commits, so:
// - it empties them at once (empty): SQLite deletes the rows of a table
//   with a delete trigger one by one, so the triggers of the centres' key
//   are set aside, and the key (with its note of a row written over) is
//   emptied with the tables;
// - it numbers the centres itself: the next free id is the one after the
//   last it gave, the sequence's next value the one after the last it took,
//   and a new centre has no open link to end, so a new centre is written
//   with its version and its links alone, as the record writes them;
// - the key is filled from the centres with one statement when the phase
//   ends, and its triggers made again as the file held them (finish). A row
//   whose district and code came before finds its centre through the key,
//   which is first brought up to the centres written since (catchUp).
class PhaseCentre : public clsCenterMaster
{
public:
    bool empty(const QSqlDatabase &db, DbError *error)
    {
        QSqlQuery q(db);
        if (!Db::exec(q, QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE type = 'trigger' "
                                        "AND name LIKE 'ZEV!_CNTR!_KEY!_%' ESCAPE '!'"),
                      {}, error))
            return false;
        QStringList steps;
        while (q.next()) {
            steps << QStringLiteral("DROP TRIGGER ") + q.value(0).toString();
            m_triggers << q.value(1).toString();
        }
        q.finish();
        steps << QStringLiteral("DELETE FROM ZEV_CNTR_KEY") << QStringLiteral("DELETE FROM ZEV_CNTR_KEY_HELD")
              << QStringLiteral("DELETE FROM ZEV_KUL_M_CNTR")
              << QStringLiteral("DELETE FROM ZEV_KUL_M_CNTR_DIST");
        return runAll(db, steps, error);
    }

    bool finish(const QSqlDatabase &db, DbError *error)
    {
        const QStringList steps = QStringList{QStringLiteral("DELETE FROM ZEV_CNTR_KEY"), SchemaUpgrade::centreKeyFill()}
                                  + m_triggers;
        return (!m_lastVersion
                || runStatement(QStringLiteral("UPDATE ZEV_SEQUENCE SET LAST_VALUE = ? WHERE SEQ_NAME = ?"),
                                {*m_lastVersion, spec().sequence}, error,
                                QStringLiteral("Sequence %1 does not exist").arg(spec().sequence)))
               && runAll(db, steps, error);
    }

    // Brings the key up to the centres written since it was last brought
    // up; a failure is the record's, as a failed load is.
    bool catchUp()
    {
        const int last = m_lastId.value_or(0);
        if (last <= m_keyed)
            return true;
        DbError error;
        if (!runStatement(SchemaUpgrade::centreKeyFill(QStringLiteral("c.CNTR_ID > ?")), {m_keyed}, &error)) {
            loadFailedWith(error);
            return false;
        }
        m_keyed = last;
        return true;
    }

protected:
    std::optional<qint64> nextVersionNumber(DbError *error) override
    {
        if (!m_lastVersion) {
            DbError local;
            DbError *err = error ? error : &local;
            const std::optional<QVariant> last = statementValue(
                QStringLiteral("SELECT LAST_VALUE FROM ZEV_SEQUENCE WHERE SEQ_NAME = ?"), {spec().sequence}, err);
            if (!last) {
                if (!err->isError())
                    *err = DbError::other(QStringLiteral("Sequence %1 does not exist").arg(spec().sequence));
                return std::nullopt;
            }
            m_lastVersion = last->toLongLong();
        }
        return ++*m_lastVersion;
    }
    std::optional<int> newCentreId(DbError *error) override
    {
        if (m_lastId)
            return ++*m_lastId;
        m_lastId = clsCenterMaster::newCentreId(error);
        return m_lastId;
    }
    bool endOpenLinks(DbError *error) override { return IsNew() || clsCenterMaster::endOpenLinks(error); }

private:
    static bool runAll(const QSqlDatabase &db, const QStringList &steps, DbError *error)
    {
        for (const QString &sql : steps)
            if (!Db::run(db, sql, {}, error))
                return false;
        return true;
    }

    QStringList m_triggers;
    std::optional<qint64> m_lastVersion;
    std::optional<int> m_lastId;
    int m_keyed = 0; // the key holds the pairs of the centres up to this id
};

bool copyCentres(PhaseRun &run)
{
    using R = clsCenterMaster;
    const QList<FieldMap<R>> map = {
        // The district first, then the code (see the keying below).
        {QStringLiteral("CNTR_DIST_CD"), Rule::Code, textProperty<R>(&R::setCNTR_DIST_CD), true, kDistrict},
        {QStringLiteral("CNTR_CD"), Rule::Code, textProperty<R>(&R::setCNTR_CD), true, kCentre},
        {QStringLiteral("CNTR_NAME"), Rule::Text, textProperty<R>(&R::setCNTR_NAME), false, kName},
        {QStringLiteral("CNTR_POP"), Rule::Number, numberProperty<R>(&R::setCNTR_POP)},
        {QStringLiteral("CNTR_CNS_GRP_CD"), Rule::CodeNumber, numberProperty<R>(&R::setCNTR_CNS_GRP_CD)},
        {QStringLiteral("CNTR_NOTI_NO"), Rule::TextOrEmpty, textProperty<R>(&R::setCNTR_NOTI_NO)},
        {QStringLiteral("CNTR_NOTI_DT"), Rule::DateOrNone, dateProperty<R>(&R::setCNTR_NOTI_DT)},
        {QStringLiteral("CNTR_RMK"), Rule::TextOrEmpty, textProperty<R>(&R::setCNTR_RMK)},
        {QString(), Rule::Jan1960, dateProperty<R>(&R::setSTART_DATE)},
        {QStringLiteral("CNTR_USR_CD"), Rule::TextOrEmpty, textProperty<R>(&R::setCreatedId), false, kUser},
        {QStringLiteral("CNTR_USR_DT"), Rule::DayOf, dateProperty<R>(&R::setCreatedDateTime)},
        // The centre's link to the district of its old row. A centre that
        // comes again keeps one link to a district, not two.
        {QStringLiteral("CNTR_DIST_CD"), Rule::Code,
         [](R &r, const QVariant &v) {
             const QString district = v.toString();
             for (const clsCenterMaster::District &d : std::as_const(r.DISTRICTS()))
                 if (d.CNTR_DIST_CD == district)
                     return;
             r.DISTRICTS().append({district, QString()});
         },
         false, kDistrict},
    };
    // The phase emptied the centres in its own transaction, so a district
    // and code that no earlier row of the phase named is a new centre: it is
    // started as one without a lookup (a lookup by district and code reads
    // every centre of that code). A key that comes again is assigned as
    // usual, district first, and loads the centre written before; the code
    // is emptied first so that only the row's own centre is looked up.
    QSet<QString> written;
    PhaseCentre record;
    const auto apply = [&map, &written, &record](R &r, const QList<QVariant> &v, qint64) {
        const QString district = v.at(0).toString();
        const QString code = v.at(1).toString();
        const QString key = district + QChar(0x1F) + code;
        if (written.contains(key)) {
            if (!record.catchUp())
                return;
            r.setCNTR_CD(QString());
            r.setCNTR_DIST_CD(district);
            r.setCNTR_CD(code);
        } else {
            r.StartNew(district, code);
            written.insert(key);
        }
        for (qsizetype i = 2; i < map.size(); ++i)
            map.at(i).assign(r, v.at(i));
    };
    const auto empty = [&record](const QSqlDatabase &db, DbError *error) { return record.empty(db, error); };
    const auto finish = [&record](const QSqlDatabase &db, DbError *error) { return record.finish(db, error); };
    return run.resolve(0, map) && run.begin(empty) && run.copy<R>(0, record, map, apply) && run.commit(finish);
}

// The block record of the development block phase, which assigns each
// block its district code alone: the name of the district, which the record
// reads afresh for the window that shows it beside the code, is neither
// shown nor stored by the phase, and reading it cost more than writing the
// block.
class PhaseBlock : public clsDevelopmentBlk
{
public:
    void setDistrictCode(const QString &code)
    {
        if (code != DEV_BLK_DIST_CD())
            setText(QStringLiteral("DEV_BLK_DIST_CD"), code);
    }
};

bool copyDevelopmentBlocks(PhaseRun &run)
{
    using R = PhaseBlock;
    const QList<FieldMap<R>> map = {
        {QStringLiteral("DEV_BLK_CD"), Rule::Code, textProperty<R>(&R::setDEV_BLK_CD), true, kBlock},
        {QStringLiteral("DEV_BLK_DIST_CD"), Rule::Code, textProperty<R>(&R::setDistrictCode), false, kDistrict},
        {QStringLiteral("DEV_BLK_NAME"), Rule::TextOrEmpty, textProperty<R>(&R::setDEV_BLK_NAME), false, kName},
        {QStringLiteral("DEV_BLK_NOTI_NO"), Rule::TextOrEmpty, textProperty<R>(&R::setDEV_BLK_NOTI_NO)},
        {QStringLiteral("DEV_BLK_NOTI_DT"), Rule::DateOrNone, dateProperty<R>(&R::setDEV_BLK_NOTI_DT)},
        {QStringLiteral("DEV_BLK_RMK"), Rule::TextOrEmpty, textProperty<R>(&R::setDEV_BLK_RMK)},
        {QString(), Rule::Jan1960, dateProperty<R>(&R::setSTART_DATE)},
        {QStringLiteral("DEV_BLK_USR_CD"), Rule::TextOrEmpty, textProperty<R>(&R::setCreatedId), false, kUser},
        {QStringLiteral("DEV_BLK_USR_DT"), Rule::DayOf, dateProperty<R>(&R::setCreatedDateTime)},
    };
    R record;
    QSet<QString> written;
    return run.resolve(0, map) && run.begin() && run.copy<R>(0, record, map, newCodesWithoutLookup(map, written))
           && run.commit();
}

bool copyDistricts(PhaseRun &run)
{
    using R = clsDistrictMaster;
    const QList<FieldMap<R>> map = {
        {QStringLiteral("DIST_CD"), Rule::Code, textProperty<R>(&R::setDIST_CD), true, kDistrict},
        {QStringLiteral("DIST_NAME"), Rule::Text, textProperty<R>(&R::setDIST_NAME), false, kName},
        {QStringLiteral("DIST_ST_CD"), Rule::Code, textProperty<R>(&R::setDIST_ST_CD), false, kState},
        {QStringLiteral("DIST_LEAD_BK_WRK_CD"), Rule::CodeOrEmpty, textProperty<R>(&R::setDIST_LEAD_BK_WRK_CD)},
        {QStringLiteral("dist_lead_bk_ucn"), Rule::CodeOrEmpty, textProperty<R>(&R::setDIST_LEAD_BK_BR_CD)},
        {QStringLiteral("DIST_NOTI_NO"), Rule::TextOrEmpty, textProperty<R>(&R::setDIST_NOTI_NO)},
        {QStringLiteral("DIST_NOTI_DT"), Rule::DateOrNone, dateProperty<R>(&R::setDIST_NOTI_DT)},
        {QStringLiteral("DIST_SBI_CIR_CD"), Rule::Code, textProperty<R>(&R::setDIST_SBI_CIR_CD)},
        {QStringLiteral("DIST_RMK"), Rule::TextOrEmpty, textProperty<R>(&R::setDIST_RMK)},
        {QStringLiteral("DIST_BKWRD_DIST_TYP"), Rule::Code, textProperty<R>(&R::setDIST_TYPE)},
        {QStringLiteral("DIST_H_Q"), Rule::TextOrEmpty, textProperty<R>(&R::setDIST_H_Q)},
        {QStringLiteral("DIST_OLD_DIST1"), Rule::CodeOrEmpty, textProperty<R>(&R::setDIST_OLD_DIST1), false, kDistrict},
        {QStringLiteral("DIST_OLD_DIST2"), Rule::CodeOrEmpty, textProperty<R>(&R::setDIST_OLD_DIST2), false, kDistrict},
        {QStringLiteral("DIST_OLD_DIST3"), Rule::CodeOrEmpty, textProperty<R>(&R::setDIST_OLD_DIST3), false, kDistrict},
        {QStringLiteral("DIST_OLD_DIST4"), Rule::CodeOrEmpty, textProperty<R>(&R::setDIST_OLD_DIST4), false, kDistrict},
        {QString(), Rule::Jan1960, dateProperty<R>(&R::setSTART_DATE)},
        {QStringLiteral("DIST_USR_CD"), Rule::TextOrEmpty, textProperty<R>(&R::setCreatedId), false, kUser},
        {QStringLiteral("DIST_USR_DT"), Rule::DayOf, dateProperty<R>(&R::setCreatedDateTime)},
    };
    R record;
    QSet<QString> written;
    return run.resolve(0, map) && run.begin() && run.copy<R>(0, record, map, newCodesWithoutLookup(map, written))
           && run.commit();
}

bool copyRegions(PhaseRun &run)
{
    using R = clsRegionMaster;
    const QList<FieldMap<R>> map = {
        {QStringLiteral("REG_CD"), Rule::CodeNumber, numberProperty<R>(&R::setREG_CD), true},
        {QStringLiteral("REG_NAME"), Rule::Text, textProperty<R>(&R::setREG_NAME)},
        {QStringLiteral("REG_NOTI_NO"), Rule::TextOrEmpty, textProperty<R>(&R::setREG_NOTI_NO)},
        {QStringLiteral("REG_NOTI_DT"), Rule::DateOrNone, dateProperty<R>(&R::setREG_NOTI_DT)},
        {QStringLiteral("REG_RMK"), Rule::TextOrEmpty, textProperty<R>(&R::setREG_RMK)},
        // The effective date is the notification date.
        {QStringLiteral("REG_NOTI_DT"), Rule::DateOrNone, dateProperty<R>(&R::setREG_EFCT_DT)},
        {QStringLiteral("REG_USR_CD"), Rule::TextOrEmpty, textProperty<R>(&R::setCreatedId), false, kUser},
        {QStringLiteral("REG_USR_DT"), Rule::DayOf, dateProperty<R>(&R::setCreatedDateTime)},
    };
    R record;
    return run.resolve(0, map) && run.begin() && run.copy(0, record, map) && run.commit();
}

bool copyStates(PhaseRun &run)
{
    using R = clsStateMaster;
    const QList<FieldMap<R>> map = {
        {QStringLiteral("ST_CD"), Rule::Code, textProperty<R>(&R::setST_CD), true, kState},
        {QStringLiteral("ST_NAME"), Rule::Text, textProperty<R>(&R::setST_NAME), false, kName},
        {QStringLiteral("ST_REG_CD"), Rule::CodeNumber, numberProperty<R>(&R::setST_REG_CD)},
        {QStringLiteral("ST_VUSK_RO_CD"), Rule::Code, textProperty<R>(&R::setST_VUSK_RO_CD)},
        {QStringLiteral("ST_NOTI_NO"), Rule::TextOrEmpty, textProperty<R>(&R::setST_NOTI_NO)},
        {QStringLiteral("ST_NOTI_DT"), Rule::DateOrNone, dateProperty<R>(&R::setST_NOTI_DT)},
        {QStringLiteral("ST_RMK"), Rule::TextOrEmpty, textProperty<R>(&R::setST_RMK)},
        {QString(), Rule::Jan1960, dateProperty<R>(&R::setSTART_DATE)},
        {QStringLiteral("st_USR_CD"), Rule::TextOrAdmin, textProperty<R>(&R::setCreatedId), false, kUser},
        {QStringLiteral("st_USR_DT"), Rule::DayOf, dateProperty<R>(&R::setCreatedDateTime)},
    };
    R record;
    QSet<QString> written;
    return run.resolve(0, map) && run.begin() && run.copy<R>(0, record, map, newCodesWithoutLookup(map, written))
           && run.commit();
}

// The banks: the banks' table, then the co-operative banks' (type "B"), one
// record object for both; a code in both tables gets two versions.
bool copyBanks(PhaseRun &run)
{
    using R = clsBank;
    auto map = [](const char *type) {
        return QList<FieldMap<R>>{
            {QStringLiteral("BK_CD"), Rule::Code, textProperty<R>(&R::setBK_CD), true, kBank},
            {QStringLiteral("BK_WRK_CD"), Rule::Code, textProperty<R>(&R::setBK_WRK_CD)},
            {QString(), Rule::Literal, textProperty<R>(&R::setBK_TYPE), false, 0, QString::fromLatin1(type)},
            {QStringLiteral("BK_GRP_CD"), Rule::Code, textProperty<R>(&R::setBK_GRP_CD), false, kBankGroup},
            {QStringLiteral("BK_NAME"), Rule::Text, textProperty<R>(&R::setBK_NAME), false, kName},
            {QStringLiteral("BK_SHRT_NAME"), Rule::TextOrEmpty, textProperty<R>(&R::setBK_SHRT_NAME)},
            {QStringLiteral("BK_HO_BLDG"), Rule::TextOrEmpty, textProperty<R>(&R::setBK_HO_ADD1)},
            {QStringLiteral("BK_HO_RD"), Rule::TextOrEmpty, textProperty<R>(&R::setBK_HO_ADD2)},
            {QStringLiteral("BK_HO_LOC"), Rule::TextOrEmpty, textProperty<R>(&R::setBK_HO_ADD3)},
            {QStringLiteral("BK_HO_ST"), Rule::Code, textProperty<R>(&R::setBK_HO_ST), false, kState},
            {QStringLiteral("BK_HO_DIST"), Rule::Code, textProperty<R>(&R::setBK_HO_DIST), false, kDistrict},
            {QStringLiteral("BK_HO_CITY"), Rule::CodeNumber, numberProperty<R>(&R::setBK_HO_CITY)},
            {QStringLiteral("BK_HO_PIN"), Rule::CodeOrEmpty, textProperty<R>(&R::setBK_HO_PIN)},
            {QStringLiteral("BK_SCH_UNSCH_FLG"), Rule::FirstCharacter, textProperty<R>(&R::setBK_SCH_UNSCH_FLG)},
            {QStringLiteral("BK_STAT"), Rule::Code, textProperty<R>(&R::setBK_STAT)},
            {QStringLiteral("BK_DT_OF_OPEN"), Rule::Date, dateProperty<R>(&R::setBK_DT_OF_OPEN)},
            {QStringLiteral("BK_DT_OF_CLS_MER"), Rule::DateOrNone, dateProperty<R>(&R::setBK_DT_OF_CLS_MER)},
            {QStringLiteral("BK_TOVRIM_RO_CD"), Rule::Code, textProperty<R>(&R::setBK_TOVRIM_RO_CD)},
            {QStringLiteral("BK_RMK"), Rule::TextOrEmpty, textProperty<R>(&R::setBK_RMK)},
            // The opening date starts the version.
            {QStringLiteral("BK_DT_OF_OPEN"), Rule::Date, dateProperty<R>(&R::setSTART_DATE)},
            {QStringLiteral("BK_USR_CD"), Rule::TextOrAdmin, textProperty<R>(&R::setCreatedId), false, kUser},
            {QStringLiteral("BK_USR_DT"), Rule::DayOfOr1960, dateProperty<R>(&R::setCreatedDateTime)},
        };
    };
    const QList<FieldMap<R>> banks = map("A");
    const QList<FieldMap<R>> coop = map("B");
    R record;
    QSet<QString> written; // both passes: a co-operative bank may repeat a code of the first table
    return run.resolve(0, banks) && run.resolve(1, coop) && run.begin()
           && run.copy<R>(0, record, banks, newCodesWithoutLookup(banks, written))
           && run.copy<R>(1, record, coop, newCodesWithoutLookup(coop, written)) && run.commit();
}

// The offices: the register of the banks, then the co-operative banks'
// offices. An office is the bank code with the branch number: the number is
// assigned through BRNCH_NO, which loads the office of the bank just
// assigned, so an office whose number another bank also has is a row of its
// own and never overwrites the other bank's.
bool copyBranches(PhaseRun &run)
{
    using R = clsBranch;
    auto property = [](const char *name) {
        const QString p = QString::fromLatin1(name);
        return Assign<R>([p](R &r, const QVariant &v) { r.setValue(p, v); });
    };
    // The widths are those of the boxes of the branch and NAIO windows.
    auto text = [&](const char *old, const char *target, Rule rule = Rule::TextOrEmpty, int width = 0) {
        return FieldMap<R>{QString::fromLatin1(old), rule, property(target), false, width};
    };
    constexpr Rule E = Rule::TextOrEmpty;
    constexpr Rule C = Rule::CodeOrEmpty;
    const QList<FieldMap<R>> map = {
        {QStringLiteral("BRNCH_BK_CD"), Rule::Code, property("BRNCH_BK_CD"), true, kBank},
        {QStringLiteral("BRNCH_BRNCH_NO"), Rule::Code, property("BRNCH_NO"), true, kBranchNumber},
        text("BRNCH_NAME", "BRNCH_NAME", Rule::Text, kName),
        text("BRNCH_STAT_NEW_BRNCH", "BRNCH_BUS_STAT", C, 5),
        text("BRNCH_CNTR_CD", "BRNCH_CNTR_CD", Rule::Code, kCentre),
        text("BRNCH_DIST_CD", "BRNCH_DIST_CD", Rule::Code, kDistrict),
        text("BRNCH_POP_RNG_GRP_CD", "BRNCH_POP_RNG_GRP_CD", Rule::Code, 12),
        text("BRNCH_DEV_BLK_CD", "BRNCH_DEV_BLK_CD", Rule::Code, kBlock),
        text("BRNCH_ADDR", "BRNCH_ADDR", E, 255),
        text("BRNCH_PH_NO", "BRNCH_PH_NO", E, 20),
        text("BRNCH_FAX_NO", "BRNCH_FAX_NO", E, 20),
        text("BRNCH_EMAIL_ID", "BRNCH_EMAIL_ID", E, 40),
        text("BRNCH_BKD_UNBKD", "BRNCH_BKD_UNBKD", C),
        text("BRNCH_LICENSE_NO", "BRNCH_LICENSE_NO", E, 30),
        text("BRNCH_LICENSE_DT", "BRNCH_LICENSE_DT", Rule::DateOrNone),
        text("BRNCH_REF_NO", "BRNCH_ZEV_REF_NO", E, 40),
        text("BRNCH_REF_DT", "BRNCH_ZEV_REF_DT", Rule::DateOrNone),
        text("BRNCH_RMK", "BRNCH_RMK"),
        text("BRNCH_DT_OF_BRNCH_OPN", "BRNCH_DT_OF_BRNCH_OPN", Rule::DateOrNone),
        text("BRNCH_DT_OF_BRNCH_CLS", "BRNCH_DT_OF_BRNCH_CLS", Rule::DateOrNone),
        text("BRNCH_ISO_CERT", "BRNCH_ISO_CERT", C, 10),
        text("BRNCH_AD_CNTR_CD", "BRNCH_AD_CNTR_CD", C, kAdCentre),
        text("BRNCH_DESIG_CD", "BRNCH_DESIG_CD", C),
        text("BRNCH_STAT_IND", "BRNCH_WRK_STAT_IND", Rule::Code, 2),
        text("BRNCH_GOVT_BUS_IND", "BRNCH_GOVT_BUS_IND", C),
        text("BRNCH_TREA_SBTREA_IND", "BRNCH_STATE_BUS_IND", C),
        text("BRNCH_CURR_CH_TYP", "BRNCH_CURR_CH_TYP", C, 5),
        text("BRNCH_DT_OF_CURR_CH_EST", "BRNCH_DT_OF_CURR_CH_EST", Rule::DateOrNone),
        text("BRNCH_CURR_CH_CD", "BRNCH_CURR_CH_CD", C, 12),
        text("BRNCH_CURR_CH_AR", "BRNCH_CURR_CH_AR", C, 5),
        text("BRNCH_PRT1_OF_NRST_CURR_CH", "BRNCH_PRT1_OF_NRST_CURR_CH", Rule::CodeOrZero, 9),
        text("BRNCH_DISTN_OF_NRST_CURR_CH", "BRNCH_DISTN_OF_NRST_CURR_CH", E, 12),
        text("BRNCH_REPO_IND", "BRNCH_REPO_IND", C),
        text("BRNCH_SML_COIN_IND", "BRNCH_SML_COIN_IND", C),
        text("BRNCH_TECH_STAT", "BRNCH_TECH_STAT", C, 5),
        text("BRNCH_COMU_FAC", "BRNCH_COMU_FAC", C, 5),
        text("BRNCH_BASE_BRNCH_UCN", "BRNCH_BASE_BRNCH_UCN", C, 12),
        text("BRNCH_AUTH_CAT", "BRNCH_AD_CAT", C, 3),
        text("BRNCH_DT_OF_AUTH_OF_AD_CAT", "BRNCH_DT_OF_AUTH_OF_AD_CAT", Rule::DateOrNone),
        text("BRNCH_AUTH_REF_NO", "BRNCH_AUTH_REF_NO", E, 15),
        text("BRNCH_UCN_FOR_C_CAT", "BRNCH_UCN_FOR_C_CAT", C, 7),
        text("BRNCH_MICR_CD", "BRNCH_MICR_CD", C, 15),
        text("BRNCH_SIGN_PER", "BRNCH_SIGN_PER", E, 40),
        text("BRNCH_SIGN_PER_DEPT", "BRNCH_SIGN_PER_DEPT", E, 40),
        text("BRNCH_SIGN_PH_EMAIL", "BRNCH_SIGN_PH_EMAIL"),
        // The creator as the record holds it afterwards; "QEB" when empty.
        {QStringLiteral("BRNCH_USR_CD"), Rule::TextOrEmpty,
         [](R &r, const QVariant &v) {
             const QString creator = v.toString();
             r.setCreatedId(creator.isEmpty() ? QStringLiteral("QEB") : creator);
         },
         false, kUser},
        text("BRNCH_USR_DT", "CreatedDateTime", Rule::DayOfOr1960),
    };
    R record;
    // An office is copied once: a later old row of the same bank code and
    // branch number (the blanks around them aside, as they are stored) that
    // differs from it would overwrite it.
    run.refuseChangedRepeats();
    return run.resolve(0, map) && run.resolve(1, map) && run.begin() && run.copy(0, record, map)
           && run.copy(1, record, map) && run.commit();
}

// The phases in their fixed order, with what each reads and empties.
struct PhaseSpec {
    OldDataMigration::Phase phase;
    QList<OldPass> passes;
    QStringList emptied;
    bool onMain; // the record class writes on the main connection
    bool (*copy)(PhaseRun &);
};

OldPass whole(const char *table)
{
    const QString t = QString::fromLatin1(table);
    return {t, QStringLiteral("Select * from ") + t};
}

const QList<PhaseSpec> &phaseSpecs()
{
    using M = OldDataMigration;
    static const QList<PhaseSpec> specs = {
        {{M::CodeLists, QStringLiteral("lookUp"), QStringLiteral("Adding : ")},
         {whole("ZEV_KUL_M_LKUP_TYP")}, {QStringLiteral("PARAMETERMASTER")}, false, copyCodeLists},
        {{M::AdCentres, QStringLiteral("AD-Centre"), QStringLiteral("Adding : ")},
         {whole("ZEV_KUL_M_AD_CNTR")}, {QStringLiteral("ZEV_KUL_M_AD_CNTR")}, false, copyAdCentres},
        {{M::BankGroups, QStringLiteral("Group Master"), QStringLiteral("Updating Bank Group Master : Adding : ")},
         {whole("ZEV_KUL_M_BK_GRP")}, {QStringLiteral("ZEV_KUL_M_BK_GRP")}, true, copyBankGroups},
        {{M::Centres, QStringLiteral("Center Master"), QStringLiteral("Updating Center Master : Adding : ")},
         {whole("ZEV_KUL_M_CNTR")}, {QStringLiteral("ZEV_KUL_M_CNTR"), QStringLiteral("ZEV_KUL_M_CNTR_DIST")}, false,
         copyCentres},
        {{M::DevelopmentBlocks, QStringLiteral("Developemnt Block"),
          QStringLiteral("Updating Developement Block Master : Adding : ")},
         {whole("ZEV_KUL_M_DEV_BLK")}, {QStringLiteral("ZEV_KUL_M_DEV_BLK")}, false, copyDevelopmentBlocks},
        {{M::Districts, QStringLiteral("District Master"), QStringLiteral("Updating District Master : Adding : ")},
         {whole("ZEV_KUL_M_DIST")}, {QStringLiteral("ZEV_KUL_M_DIST")}, false, copyDistricts},
        {{M::Regions, QStringLiteral("Region Master"), QStringLiteral("Updating Region Master : Adding : ")},
         {whole("ZEV_KUL_M_REG")}, {QStringLiteral("ZEV_KUL_M_REG")}, true, copyRegions},
        {{M::States, QStringLiteral("State Master"), QStringLiteral("Updating State Master : Adding : ")},
         {whole("ZEV_KUL_M_ST")}, {QStringLiteral("ZEV_KUL_M_ST")}, false, copyStates},
        {{M::Banks, QStringLiteral("Bank Master"), QStringLiteral("Updating Bank Master : Adding : ")},
         {{QStringLiteral("ZEV_KUL_M_BK"), QStringLiteral("Select * from ZEV_KUL_M_BK"), QStringLiteral("BK_CD")},
          whole("ZEV_KUL_M_BK_COOP")},
         {QStringLiteral("ZEV_KUL_M_BK")}, false, copyBanks},
        {{M::Branches, QStringLiteral("Branch Master"), QStringLiteral("Updating Branch Master : Adding : ")},
         {whole("ZEV_KUL_M_BRNCH"), whole("ZEV_KUL_M_BRNCH_COOP")},
         {QStringLiteral("ZEV_KUL_M_BRNCH"), QStringLiteral("ZEV_KUL_T_BRNCH")}, true, copyBranches},
    };
    return specs;
}

// The development block of every version of the centres that QEB names, in
// one transaction on the main connection.
std::optional<PhaseFailure> updateCentreBlocks(const QSqlDatabase &old, ProgressPacer &pacer, PhaseResult &result)
{
    const QString name = QStringLiteral("Update Dev Blks in Center Master");
    const QString table = QStringLiteral("QEB");
    PhaseFailure failure{name, table, 0, QString(), QString(), {QStringLiteral("ZEV_KUL_M_CNTR")}};
    auto fail = [&](qint64 row, const QString &key, const QString &reason) {
        pacer.flush();
        failure.row = row;
        failure.key = key;
        failure.reason = reason;
        return std::optional<PhaseFailure>(failure);
    };
    result = {name, 0, 0};

    OdbcRows rows(old);
    if (!rows.exec(QStringLiteral("Select * from QEB Where trim(BRNCH_DIST_CD)<>'000'")))
        return fail(0, QString(), rows.error());
    const int blockColumn = rows.indexOf(QStringLiteral("BRNCH_DEV_BLK_CD"));
    const int centreColumn = rows.indexOf(QStringLiteral("CENTER"));
    if (blockColumn < 0 || centreColumn < 0)
        return fail(0, QString(), QStringLiteral("The old table has no column %1.")
                                      .arg(blockColumn < 0 ? QStringLiteral("BRNCH_DEV_BLK_CD") : QStringLiteral("CENTER")));
    // In the order of CENTER and block, each as the code it is read as, so
    // that the last (the highest) block of a centre is the one it keeps,
    // whatever blanks stand around either.
    if (!rows.orderBy({centreColumn, blockColumn}, ReadingRules::codeKey))
        return fail(0, QString(), rows.error());

    const QSqlDatabase main = gConnMain();
    TransactionScope transaction(main);
    if (!transaction.isActive())
        return fail(0, QString(), transaction.error().message());
    // Every version of each centre whose district code followed by its centre
    // code is CENTER: the centre is looked up by district and code for each
    // way CENTER splits into the two, in the centres' key, which holds every
    // district and code of the centre view with the centre's id.
    QSqlQuery update(main);
    if (!update.prepare(QStringLiteral("UPDATE ZEV_KUL_M_CNTR SET CNTR_DEV_BLK_CD = ? WHERE CNTR_ID IN "
                                       "(SELECT CNTR_ID FROM ZEV_CNTR_KEY WHERE CNTR_DIST_CD = ? AND CNTR_CD = ?)")))
        return fail(0, QString(), DbError::fromSql(update.lastError()).message());
    qint64 n = 0;
    // The centre rows each CENTER changes: a centre that several rows name
    // is counted once.
    QHash<QString, qint64> changedRows;
    while (rows.next()) {
        ++n;
        ++result.read;
        pacer.step(OldDataMigration::kCentreBlocksProgress, n);
        // Both are codes (a NULL joins as an empty text).
        QString values[2];
        for (const int column : {blockColumn, centreColumn}) {
            QString reason;
            const std::optional<QVariant> v =
                ReadingRules::readColumn(Rule::CodeOrEmpty, rows.fieldNames().at(column), rows.value(column), &reason);
            if (!v)
                return fail(n, QString(), reason + QLatin1Char('.'));
            values[column == blockColumn ? 0 : 1] = v->toString();
        }
        const QString &block = values[0];
        const QString &centre = values[1];
        qint64 changed = 0;
        for (qsizetype split = 0; split <= centre.size(); ++split) {
            update.bindValue(0, block);
            update.bindValue(1, centre.left(split));
            update.bindValue(2, centre.mid(split));
            if (!update.exec())
                return fail(n, QStringLiteral("CENTER ") + centre, DbError::fromSql(update.lastError()).message());
            changed += update.numRowsAffected();
        }
        if (changed > 0)
            changedRows.insert(centre, changed);
    }
    if (!rows.error().isEmpty())
        return fail(n + 1, QString(), rows.error());
    for (const qint64 changed : std::as_const(changedRows))
        result.written += changed;
    if (!transaction.commit())
        return fail(0, QString(), transaction.error().message());
    pacer.flush();
    return std::nullopt;
}

} // namespace

const QString OldDataMigration::kCentreBlocksProgress = QStringLiteral("Updating Center Master : Updating : ");

const QList<OldDataMigration::Phase> &OldDataMigration::phases()
{
    static const QList<Phase> list = [] {
        QList<Phase> l;
        for (const PhaseSpec &s : phaseSpecs())
            l << s.phase;
        return l;
    }();
    return list;
}

OldDataMigration::Report OldDataMigration::run(const QSet<int> &ticked, const ProgressPacer::Show &show,
                                               const QString &table)
{
    Report report;
    ProgressPacer pacer(show);
    const OdbcConnection old(OdbcConnection::kOldDataSource, OdbcConnection::kOldUser, OdbcConnection::kOldPassword);
    if (!old.isOpen()) {
        report.connectionError = old.error();
        return report;
    }
    if (ticked.contains(CentreBlocks)) {
        PhaseResult result;
        report.failure = updateCentreBlocks(old.database(), pacer, result);
        if (report.failure)
            return report;
        report.centreBlocks = result;
    }
    if (ticked.contains(ExternalUpdate)) {
        report.branchUpdate = BranchUpdate::run(old.database(), table, modNew::ProgramFolder(), pacer);
        return report;
    }
    for (const PhaseSpec &spec : phaseSpecs()) {
        if (!ticked.contains(spec.phase.box))
            continue;
        PhaseRun run(spec.phase.name, spec.phase.progress, spec.passes, spec.emptied, old.database(),
                     spec.onMain ? gConnMain() : gConnMaster(), pacer);
        if (!run.open() || !spec.copy(run)) {
            report.failure = run.failure();
            return report;
        }
        report.done << run.result();
    }
    return report;
}

QString OldDataMigration::Report::message() const
{
    if (!connectionError.isEmpty())
        return QStringLiteral("The old database could not be opened; nothing was imported.\n") + connectionError;
    QStringList lines;
    auto line = [](const PhaseResult &r) {
        return QStringLiteral("%1: %2 row(s) written, %3 old row(s) read").arg(r.phase).arg(r.written).arg(r.read);
    };
    if (centreBlocks)
        lines << line(*centreBlocks);
    if (branchUpdate)
        return lines.isEmpty() ? branchUpdate->message() : lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + branchUpdate->message();
    for (const PhaseResult &r : done)
        lines << line(r);
    if (failure) {
        QString text = QStringLiteral("Import stopped.");
        if (!lines.isEmpty())
            text += QStringLiteral("\nDone before:\n") + lines.join(QLatin1Char('\n'));
        return text + QStringLiteral("\n\n") + failure->message() + QStringLiteral("\nThe later steps were not run.");
    }
    if (lines.isEmpty())
        return QStringLiteral("No step was ticked; nothing was imported.");
    return QStringLiteral("Import over.\n") + lines.join(QLatin1Char('\n'));
}
