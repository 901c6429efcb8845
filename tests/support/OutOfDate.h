#pragma once

// The cases of a save or delete by a record that is out of date: what another
// copy of the program did to the record's row since the record read it.
// Each record's test takes the rows, makes its row, lets the other copy act,
// and checks that a refused save or delete left the table as it was.

#include "DbError.h"
#include "TestSql.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtTest>

namespace OutOfDate {

// The columns "deleting" (a delete, else a save of a changed field) and
// "meanwhile" (what the other copy did: nothing, "changed" a column,
// "reused" the key for a row of its own after deleting the row, "deleted"
// it), one row per case.
// With `kinds`, a first column "kind" names the kind of record, and each
// case stands once for each kind.
inline void addRows(const QStringList &kinds = {QString()})
{
    if (kinds.size() > 1 || !kinds.first().isEmpty())
        QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<QString>("meanwhile");
    const struct {
        const char *name;
        bool deleting;
        const char *meanwhile;
    } cases[] = {{"save, untouched", false, ""},          {"save, changed meanwhile", false, "changed"},
                 {"save, deleted and reused", false, "reused"}, {"save, deleted", false, "deleted"},
                 {"delete, untouched", true, ""},          {"delete, changed meanwhile", true, "changed"},
                 {"delete, deleted and reused", true, "reused"}};
    for (const QString &kind : kinds)
        for (const auto &c : cases) {
            if (kind.isEmpty()) {
                QTest::addRow("%s", c.name) << c.deleting << QString::fromLatin1(c.meanwhile);
                continue;
            }
            QTest::addRow("%s: %s", qPrintable(kind), c.name)
                << kind << c.deleting << QString::fromLatin1(c.meanwhile);
        }
}

// What the other copy runs on the row: the UPDATE of one of its columns, its
// DELETE, and the INSERT of a row of its own under the same key.
struct OtherCopy
{
    QString change;
    QString remove;
    QString reinsert;
    QVariantList key;
    bool masterFile = false;
};

// The other copy does what `meanwhile` says, on the installation in `folder`.
inline bool happen(const QString &meanwhile, const QString &folder, const OtherCopy &other)
{
    if (meanwhile.isEmpty())
        return true;
    const TestSql::SecondCopy copy(folder, other.masterFile);
    if (meanwhile == QLatin1String("changed"))
        return copy.run(other.change, other.key);
    return copy.run(other.remove, other.key)
           && (meanwhile != QLatin1String("reused") || copy.run(other.reinsert, other.key));
}

// The beginning of the message of a refused save or delete of the row named
// `row`; empty where the save or delete goes through.
inline QString refusal(const QString &row, const QString &meanwhile, bool deleting)
{
    if (meanwhile.isEmpty())
        return {};
    if (meanwhile == QLatin1String("deleted"))
        return row + QStringLiteral(" no longer exists; nothing was saved.");
    return row + QStringLiteral(" has been changed by someone else since it was read; nothing was ")
           + (deleting ? QStringLiteral("deleted.") : QStringLiteral("saved."));
}

// Checks a refused save or delete: not done, the record's error that of a
// row changed meanwhile, and the message beginning with `refusal`, shown
// once (`shows`) or only held in the record's error.
inline void verifyRefused(bool done, const QStringList &shown, const DbError &error, const QString &refusal, bool shows)
{
    QVERIFY(!done);
    QCOMPARE(error.number, DbError::kChangedMeanwhile);
    QCOMPARE(shown.size(), shows ? 1 : 0);
    const QString told = shows ? shown.first() : error.description;
    QVERIFY2(told.startsWith(refusal), qPrintable(told));
}

} // namespace OutOfDate
