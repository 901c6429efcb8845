#pragma once

#include "HelpResolvers.h"

#include <QStringList>
#include <memory>

// A help code that names a return by its number and branch type through
// Record::GetTitle, on one record kept for the run (its statement stays
// prepared). A read that fails is told as such, not as a number without a row.
// Without a branch type (the export's From box) a return of either type is
// named, a branch or office before an NAIO, so that a return picked there
// stays in the box.
template<typename Record>
void setReturnTitleLookup(int helpCode)
{
    auto record = std::make_shared<std::unique_ptr<Record>>();
    HelpResolvers::set(helpCode, [record](const QVariant &number, const QString &branchType) {
        if (!*record)
            *record = std::make_unique<Record>();
        HelpResolvers::Answer answer;
        answer.readThrough = (*record)->database().connectionName();
        DbError error;
        const QStringList types = branchType.isEmpty() ? QStringList{QStringLiteral("00"), QStringLiteral("01")}
                                                       : QStringList{branchType};
        for (const QString &type : types) {
            answer.name = (*record)->GetTitle(number.toInt(), type, &error);
            if (error.isError()) {
                answer.error = error;
                break;
            }
            if (!answer.name.isEmpty())
                break;
        }
        return answer;
    });
}
