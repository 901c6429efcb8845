#include "Wiring.h"

#include "HelpResolvers.h"
#include "clsAdCenterMaster.h"
#include "clsBank.h"
#include "clsBankGroup.h"
#include "clsCenterMaster.h"
#include "clsCityMaster.h"
#include "clsDevelopmentBlk.h"
#include "clsDistrictMaster.h"
#include "clsParameterMaster.h"
#include "clsParameterTypeMaster.h"
#include "clsPopRngGrpMaster.h"
#include "clsRegionMaster.h"
#include "clsStateMaster.h"
#include "clsUser.h"
#include "clsGroup.h"

#include <QCoreApplication>
#include <memory>
#include <type_traits>

namespace {

// The record instances the code-to-name lookup shares, each created on the
// first lookup that needs it and kept for the run, with its statements. Every
// lookup reads the row as it is stored now (RowAsRead::OnPurpose): a name
// fills boxes the clerk edits and saves, and any window or copy of the
// program may have written the row since the last lookup.
struct SharedRecords {
    template<typename T>
    static T &get(std::unique_ptr<T> &slot)
    {
        if (!slot)
            slot = std::make_unique<T>();
        return *slot;
    }
    std::unique_ptr<clsRegionMaster> region;
    std::unique_ptr<clsStateMaster> state;
    std::unique_ptr<clsDistrictMaster> district;
    std::unique_ptr<clsDevelopmentBlk> block;
    std::unique_ptr<clsCenterMaster> centre;
    std::unique_ptr<clsCityMaster> city;
    std::unique_ptr<clsBankGroup> bankGroup;
    std::unique_ptr<clsBank> bank;
    std::unique_ptr<clsPopRngGrpMaster> population;
    std::unique_ptr<clsAdCenterMaster> adCentre;
    std::unique_ptr<clsParameterTypeMaster> codeType;
    std::unique_ptr<clsUser> user;
    std::unique_ptr<clsGroup> group;
};

// A name read by loading a record: its load tells whether the read failed.
template<typename Record>
HelpResolvers::Answer named(const QString &name, Record &record)
{
    return HelpResolvers::answer(name, record.loadError(), record.database().connectionName());
}

// A help code whose name is one property of the record its key loads.
template<typename Record, typename Key>
void byKey(const std::shared_ptr<SharedRecords> &r, int helpCode, std::unique_ptr<Record> SharedRecords::*slot,
           void (Record::*assignKey)(Key), QString (Record::*name)() const)
{
    HelpResolvers::set(helpCode, [r, slot, assignKey, name](const QVariant &code, const QString &) {
        Record &record = r->get((*r).*slot);
        const auto fresh = record.readOnPurpose();
        if constexpr (std::is_same_v<std::remove_cvref_t<Key>, int>)
            (record.*assignKey)(code.toInt());
        else
            (record.*assignKey)(code.toString());
        return named((record.*name)(), record);
    });
}

void registerMasters(const std::shared_ptr<SharedRecords> &r)
{
    using HelpResolvers::Answer;
    using HelpResolvers::set;
    using S = SharedRecords;

    byKey(r, 1, &S::region, &clsRegionMaster::setREG_CD, &clsRegionMaster::REG_NAME);
    byKey(r, 2, &S::state, &clsStateMaster::setST_CD, &clsStateMaster::ST_NAME);
    byKey(r, 6, &S::city, &clsCityMaster::setCT_CD, &clsCityMaster::CT_NAME);
    byKey(r, 7, &S::bankGroup, &clsBankGroup::setBK_GRP_CD, &clsBankGroup::BK_GRP_NAME);
    byKey(r, 12, &S::population, &clsPopRngGrpMaster::setPOP_RNG_GRP_CD, &clsPopRngGrpMaster::PopRngGrpPopName);
    byKey(r, 13, &S::adCentre, &clsAdCenterMaster::setAD_CNTR_CD, &clsAdCenterMaster::AD_CNTR_NAME);
    byKey(r, 16, &S::bank, &clsBank::setBK_Dummy_CD, &clsBank::BK_NAME);
    byKey(r, 93, &S::codeType, &clsParameterTypeMaster::setCodetype, &clsParameterTypeMaster::Description);

    set(3, [r](const QVariant &code, const QString &stateCode) {
        auto &district = r->get(r->district);
        const auto fresh = district.readOnPurpose();
        if (!stateCode.isEmpty()) {
            DbError error;
            const QString name = district.GetDistName(code.toString(), stateCode, &error);
            return HelpResolvers::answer(name, error, district.database().connectionName());
        }
        district.setDIST_CD(code.toString());
        return named(district.DIST_NAME(), district);
    });
    // With a district as argument, only a block of that district has a name,
    // as a centre of help code 15 or a district of help code 3.
    set(4, [r](const QVariant &code, const QString &districtCode) {
        auto &block = r->get(r->block);
        const auto fresh = block.readOnPurpose();
        block.setDEV_BLK_CD(code.toString());
        const bool inDistrict = districtCode.isEmpty() || block.DEV_BLK_DIST_CD().trimmed() == districtCode.trimmed();
        return named(inDistrict ? block.DEV_BLK_NAME() : QString(), block);
    });
    set(5, [r](const QVariant &code, const QString &) {
        auto &centre = r->get(r->centre);
        const auto fresh = centre.readOnPurpose();
        centre.setCNTR_ID(code.toInt());
        Answer answer = named(centre.CNTR_NAME(), centre);
        answer.storedCode = centre.CNTR_CD(); // the field shows the centre's code
        return answer;
    });
    set(8, [r](const QVariant &code, const QString &bankGroup) {
        auto &bank = r->get(r->bank);
        const auto fresh = bank.readOnPurpose();
        bank.setBK_CD(code.toString());
        QString name;
        // With a bank group, only a bank of that group has a name.
        if (!bank.IsNew() && (bankGroup.isEmpty() || bank.BK_GRP_CD() == bankGroup))
            name = bank.BK_NAME();
        return named(name, bank);
    });
    set(15, [r](const QVariant &code, const QString &district) {
        auto &centre = r->get(r->centre);
        const auto fresh = centre.readOnPurpose();
        centre.setDistrictAndCode(district, code.toString());
        return named(centre.CNTR_NAME(), centre);
    });
    set(17, [](const QVariant &code, const QString &) {
        clsParameterMaster &codes = gParameterMaster();
        const auto fresh = codes.readOnPurpose();
        codes.setCodeID(code.toInt());
        return named(codes.Value(), codes);
    });

    HelpResolvers::setCodeList([](const QString &type, const QString &code, const QString &condition) {
        clsParameterMaster &codes = gParameterMaster();
        // The field's condition holds for this one lookup; the shared code
        // list is left without a filter.
        codes.setSQLfilter(condition);
        DbError error;
        const QString name = codes.GetVal(type, code, &error);
        codes.setSQLfilter(QString());
        return HelpResolvers::answer(name, error, codes.database().connectionName());
    });
}

void registerSecurity(const std::shared_ptr<SharedRecords> &r)
{
    HelpResolvers::set(91, [r](const QVariant &code, const QString &) {
        auto &user = r->get(r->user);
        const auto fresh = user.readOnPurpose();
        user.setUser_ID(code.toString());
        return HelpResolvers::answer(user.User_Name(), user.ReadFailed() ? user.ReadError() : DbError(),
                                     user.DatabaseObj().connectionName());
    });
    HelpResolvers::set(92, [r](const QVariant &code, const QString &) {
        auto &group = r->get(r->group);
        const auto fresh = group.readOnPurpose();
        group.setGroup_ID(code.toString());
        return HelpResolvers::answer(group.Group_Name(), group.ReadFailed() ? group.ReadError() : DbError(),
                                     group.DatabaseObj().connectionName());
    });
}

} // namespace

void wireLookups()
{
    // A fresh set of shared instances on every wiring, so that none outlives
    // the connections it was made on. Runs after the other wirings: its
    // resolvers stand for every help code they name.
    auto records = std::make_shared<SharedRecords>();
    registerMasters(records);
    registerSecurity(records);
    // The instances go while the application and its connections still exist.
    static bool cleanupAdded = false;
    if (!cleanupAdded) {
        qAddPostRoutine([] { HelpResolvers::clear(); });
        cleanupAdded = true;
    }
}
