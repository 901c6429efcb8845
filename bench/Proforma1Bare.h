#pragma once

// The bare statements under the Proforma I windows' work, prepared once on
// the connections the windows use: the next free return number, the load of
// a return of one branch type, and the text of a code of the code lists.

#include "Global.h"

#include <QSqlQuery>
#include <QString>

struct Proforma1Bare {
    QSqlQuery next{gConnMain()};
    QSqlQuery load{gConnMain()};
    QSqlQuery codeText{gConnMaster()};

    explicit Proforma1Bare(const QString &branchType)
    {
        next.prepare(QStringLiteral(
            "WITH s AS (SELECT (SELECT COUNT(*) FROM ZEV_KUL_T_PRFM1) AS n, (SELECT MIN(PRFM1_ID) FROM "
            "ZEV_KUL_T_PRFM1) AS lo, (SELECT MAX(PRFM1_ID) FROM ZEV_KUL_T_PRFM1) AS hi) SELECT CASE WHEN n = 0 "
            "THEN 1 WHEN hi - lo + 1 = n THEN hi + 1 ELSE (SELECT a.PRFM1_ID + 1 FROM ZEV_KUL_T_PRFM1 a WHERE NOT "
            "EXISTS (SELECT 1 FROM ZEV_KUL_T_PRFM1 b WHERE b.PRFM1_ID = a.PRFM1_ID + 1) ORDER BY a.PRFM1_ID LIMIT "
            "1) END FROM s"));
        load.prepare(QStringLiteral("SELECT * FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_ID = ? AND PRFM1_BRNCH_TYPE = '%1'")
                         .arg(branchType));
        codeText.prepare(
            QStringLiteral("SELECT Description FROM ParameterMaster WHERE trim(Code) = ? AND trim(CodeType) = ?"));
    }

    // A new return: its number proposed and looked for (no row), shown with today's date.
    qint64 proposeNew()
    {
        next.exec();
        const qint64 number = next.next() ? next.value(0).toLongLong() : 1;
        next.finish();
        load.addBindValue(number);
        load.exec();
        load.next();
        load.finish();
        return number;
    }

    QString text(const QString &type, const QString &code)
    {
        codeText.addBindValue(code);
        codeText.addBindValue(type);
        codeText.exec();
        const QString t = codeText.next() ? codeText.value(0).toString() : QString();
        codeText.finish();
        return t;
    }
};
