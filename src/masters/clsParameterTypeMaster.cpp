#include "clsParameterTypeMaster.h"

const MasterTableSpec &clsParameterTypeMaster::Spec()
{
    static const MasterTableSpec spec = [] {
        MasterTableSpec s;
        s.connection = MasterConnection::Main;
        s.table = QStringLiteral("ParameterTypeMaster");
        s.key = {QStringLiteral("CodeType"), MasterColumnType::Text};
        s.columns = {{QStringLiteral("Description"), MasterColumnType::Text}};
        s.hasAudit = false;
        s.load = MasterLoad::Row;
        s.deleteRule = MasterDelete::Row;
        s.confirmDelete = true;
        s.deleteClearsMembers = false;
        s.retry = MasterRetry::None;
        return s;
    }();
    return spec;
}

clsParameterTypeMaster::clsParameterTypeMaster() : MasterRecord(Spec()) {}
