// Proforma I returns as bench_proforma measures them.

#include "ReturnKind.h"

ReturnKind proforma1Kind()
{
    ReturnKind kind;
    kind.label = QStringLiteral("proforma1");
    kind.table = QStringLiteral("ZEV_KUL_T_PRFM1");
    kind.idColumn = QStringLiteral("PRFM1_ID");
    kind.typeColumn = QStringLiteral("PRFM1_BRNCH_TYPE");
    kind.nameColumn = QStringLiteral("PRFM1_BRNCH_NAME");
    // The work itself follows with the record class.
    kind.ours.saveNew = kind.bare.saveNew = [](const QString &, int) { return 0; };
    kind.ours.load = kind.bare.load = [](int, const QString &) { return false; };
    kind.ours.nextId = kind.bare.nextId = [] { return QString(); };
    kind.ours.selectByName = kind.bare.selectByName = [](const QString &) { return -1; };
    return kind;
}
