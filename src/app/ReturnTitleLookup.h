#pragma once

#include "HelpResolvers.h"

#include <memory>

// A help code that names a return by its number and branch type through
// Record::GetTitle, on one record kept for the run (its statement stays
// prepared). A read that fails is told as such, not as a number without a row.
template<typename Record>
void setReturnTitleLookup(int helpCode)
{
    auto record = std::make_shared<std::unique_ptr<Record>>();
    HelpResolvers::set(helpCode, [record](const QVariant &number, const QString &branchType) {
        if (!*record)
            *record = std::make_unique<Record>();
        HelpResolvers::Answer answer;
        DbError error;
        answer.name = (*record)->GetTitle(number.toInt(), branchType, &error);
        if (error.isError())
            answer.error = error;
        return answer;
    });
}
