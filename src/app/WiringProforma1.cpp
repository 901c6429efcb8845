#include "Wiring.h"

#include "HelpResolvers.h"
#include "clsPerform_I.h"

#include <memory>

void wireProforma1Lookups()
{
    // Help code 10 names a Proforma I return by its number and branch type,
    // through one record kept for the run (its statement stays prepared).
    auto record = std::make_shared<std::unique_ptr<clsPerform_I>>();
    HelpResolvers::set(10, [record](const QVariant &number, const QString &branchType) {
        if (!*record)
            *record = std::make_unique<clsPerform_I>();
        HelpResolvers::Answer answer;
        DbError error;
        answer.name = (*record)->GetTitle(number.toInt(), branchType, &error);
        if (error.isError())
            answer.error = error;
        return answer;
    });
}
