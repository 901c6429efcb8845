#include "Wiring.h"

#include "HelpResolvers.h"
#include "WindowRegistry.h"
#include "clsBranch.h"
#include "frmBranchMaster.h"
#include "frmNAIOMaster.h"

#include <memory>

void wireRegister()
{
    // No visible menu entry opens the register windows; they are known by
    // their own names.
    WindowRegistry::add(QStringLiteral("frmBranchMaster"), [] { return new frmBranchMaster; });
    WindowRegistry::add(QStringLiteral("frmNAIOMaster"), [] { return new frmNAIOMaster; });

    // Help code 20: the register office of a branch number, through one shared
    // office record; the field then shows the number as the register holds it.
    // A field that gives a bank code as its argument names that bank's office:
    // the number alone could name another bank's.
    auto shared = std::make_shared<std::unique_ptr<clsBranch>>();
    HelpResolvers::set(20, [shared](const QVariant &code, const QString &bank) {
        if (!*shared)
            *shared = std::make_unique<clsBranch>();
        clsBranch &office = **shared;
        if (bank.trimmed().isEmpty()) {
            office.setBRNCH_BRNCH_NO(code.toString());
        } else {
            office.setBRNCH_BK_CD(bank.trimmed());
            office.setBRNCH_NO(code.toString());
        }
        HelpResolvers::Answer answer;
        if (office.loadFailed()) {
            answer.error = office.lastError();
            return answer;
        }
        answer.name = office.BRNCH_NAME();
        if (!office.IsNew())
            answer.storedCode = office.BRNCH_BRNCH_NO();
        return answer;
    });
}
