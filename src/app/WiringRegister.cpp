#include "Wiring.h"

#include "Global.h"
#include "HelpResolvers.h"
#include "clsBranch.h"

#include <memory>

void wireRegisterLookups()
{
    // One office record shared by the register's help codes for the run, made
    // on the first lookup. Every lookup reads the office as it is stored now:
    // another window or copy of the program may have written it since.
    struct Shared {
        std::unique_ptr<clsBranch> record;
        // The office held was found within a bank given by the field.
        bool heldByBank = false;
    };
    auto shared = std::make_shared<Shared>();
    auto office = [shared]() -> clsBranch & {
        if (!shared->record)
            shared->record = std::make_unique<clsBranch>();
        return *shared->record;
    };
    // 9 and 20: a branch number; the field then shows the number as the
    // register holds it. A field that gives a bank code as its argument names
    // that bank's office: the number alone could name another bank's.
    for (int helpCode : {9, 20}) {
        HelpResolvers::set(helpCode, [office, shared](const QVariant &code, const QString &bank) {
            clsBranch &branch = office();
            if (bank.trimmed().isEmpty()) {
                // The number alone names the office registered first, not
                // the one of the bank the last lookup was given.
                if (shared->heldByBank)
                    branch.setBRNCH_BRNCH_NO(QString());
                branch.readKey(QStringLiteral("BRNCH_BRNCH_NO"), code.toString());
            } else {
                branch.setBRNCH_BK_CD(bank.trimmed());
                branch.readKey(QStringLiteral("BRNCH_NO"), code.toString());
            }
            shared->heldByBank = !bank.trimmed().isEmpty();
            HelpResolvers::Answer answer =
                HelpResolvers::answer(branch.BRNCH_NAME(), branch.loadFailed() ? branch.lastError() : DbError(),
                                      branch.database().connectionName());
            answer.storedCode = branch.BRNCH_BRNCH_NO();
            return answer;
        });
    }
    // 19: a UCN Part I, the bank code followed by the branch number.
    HelpResolvers::set(19, [office](const QVariant &code, const QString &) {
        DbError error;
        clsBranch &branch = office();
        const QString name = branch.GetBankNameFormUCN(code.toString(), &error);
        return HelpResolvers::answer(name, error, branch.database().connectionName());
    });
}
