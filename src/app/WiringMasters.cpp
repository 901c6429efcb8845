#include "Wiring.h"

#include "HelpResolvers.h"
#include "WindowRegistry.h"
#include "clsParameterMaster.h"
#include "clsParameterTypeMaster.h"
#include "frmParameterMaster.h"
#include "frmParameterTypeMaster.h"

namespace {

constexpr int kCodeTypes = 93;

// The names that the code-list windows check their boxes against: the
// description of a code type, and the text of a code in its code list.
void wireCodeListNames()
{
    HelpResolvers::set(kCodeTypes, [](const QVariant &code, const QString &) {
        // Read every time: the type window changes descriptions while it runs.
        static clsParameterTypeMaster types;
        types.GetData(code.toString());
        HelpResolvers::Answer answer;
        if (!types.IsNew())
            answer.name = types.Description();
        return answer;
    });
    HelpResolvers::setCodeList([](const QString &codeType, const QString &code, const QString &condition) {
        clsParameterMaster &codes = gParameterMaster();
        codes.setSQLfilter(condition);
        HelpResolvers::Answer answer;
        answer.name = codes.GetVal(codeType, code);
        codes.setSQLfilter(QString());
        return answer;
    });
}

} // namespace

void wireMasters()
{
    // The code-list windows hang under hidden menu entries.
    WindowRegistry::add(QStringLiteral("mnuLookupTable"), [] { return new frmParameterMaster; });
    WindowRegistry::add(QStringLiteral("mnuLookUpTypeMaster"), [] { return new frmParameterTypeMaster; });
    wireCodeListNames();
}
