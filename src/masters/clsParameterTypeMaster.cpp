#include "clsParameterTypeMaster.h"

const MasterTableSpec &clsParameterTypeMaster::Spec()
{
    static const MasterTableSpec spec = [] {
        auto s = MasterTableSpec::plain(MasterConnection::Main, QStringLiteral("ParameterTypeMaster"),
                                        {QStringLiteral("CodeType"), MasterColumnType::Text},
                                        {{QStringLiteral("Description"), MasterColumnType::Text}});
        s.hasAudit = false;
        s.confirmDelete = true;
        s.deleteClearsMembers = false;
        return s;
    }();
    return spec;
}

clsParameterTypeMaster::clsParameterTypeMaster() : MasterRecord(Spec()) {}
