#pragma once

// The cases of OutOfDate.h met in a window that saves and deletes a row of
// a master without a question before the save (the code lists, the users,
// the groups), as a clerk meets them: the window reads a row (or is given a
// code the table does not hold), another copy of the program writes
// meanwhile, and the clerk presses Save or Delete on the toolbar, once or
// twice. A test describes its window in a WindowCase and runs each row of
// addWindowRows() through runWindowCase().

#include "OutOfDate.h"
#include "Prompt.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtTest>
#include <functional>

namespace OutOfDate {

// The columns "act" (what the clerk does: "save" a change to the row read,
// "unchanged", a save with nothing changed, "delete" the row read, "new", a
// save of a code the table did not hold when the window looked), "meanwhile"
// (what the other copy did first: nothing, "changed" a column of the row,
// "reused" its code for a row of its own after deleting it, "deleted" it,
// "taken", stored the new code) and "clicks" (2: the clerk presses the button
// again after the refusal), with a first column "kind" naming the window.
inline void addWindowRows(const QStringList &kinds)
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("act");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("clicks");
    const struct {
        const char *name;
        const char *act;
        const char *meanwhile;
        int clicks;
    } cases[] = {
        {"save, untouched", "save", "", 1},
        {"save, changed meanwhile", "save", "changed", 1},
        {"save, deleted and its code reused", "save", "reused", 1},
        {"save, deleted", "save", "deleted", 1},
        {"save, second click after a refusal", "save", "changed", 2},
        {"unchanged save, untouched", "unchanged", "", 1},
        {"unchanged save, changed meanwhile", "unchanged", "changed", 1},
        {"unchanged save of a row gone", "unchanged", "deleted", 2},
        {"delete, untouched", "delete", "", 1},
        {"delete, changed meanwhile", "delete", "changed", 2},
        {"delete, deleted and its code reused", "delete", "reused", 1},
        {"new code, untouched", "new", "", 1},
        {"new code taken meanwhile", "new", "taken", 2},
        {"read again after a refusal shows the stored row", "reread after refusal", "renamed", 1},
        {"read again after a refused unchanged save shows the stored row", "reread after unchanged", "renamed", 1},
        {"read again after one's own save shows the stored row", "reread after own save", "renamed", 1},
        {"the same key typed again keeps the typing", "same key", "", 1},
    };
    for (const QString &kind : kinds)
        for (const auto &c : cases)
            QTest::addRow("%s: %s", qPrintable(kind), c.name)
                << kind << QString::fromLatin1(c.act) << QString::fromLatin1(c.meanwhile) << c.clicks;
}

// A window under these cases: what the clerk does in it, what it shows, what
// the other copy does, and how the table reads.
struct WindowCase
{
    // The clerk reads the row in the window (types its key and leaves the box).
    std::function<void()> load;
    // Types a change into a box of the row read, and stays in the box.
    std::function<void()> change;
    // Fills the window as a new row of the new code, the code the table does
    // not hold, which the window then shows as new.
    std::function<void()> startNew;
    // Presses Save, or Delete (the runner answers its question with Yes).
    std::function<void()> save;
    std::function<void()> remove;
    // What the window's boxes show.
    std::function<QStringList()> screen;
    // Every row of the table (and of the tables a delete takes with it),
    // byte for byte (TestSql::tableImage).
    std::function<QString()> image;
    // The column the change types into, of the row read or (with `newCode`)
    // of the new code's row; "<none>" when there is no row.
    std::function<QString(bool newCode)> stored;
    // The box the change types into, as the window shows it.
    std::function<QString()> changedBox;
    // The other copy's change of that column of the row read to "SECOND CLERK".
    QString renameSql;
    // What the change and the new row type into that column.
    QString typed;
    // How the refusals name the row read and the new code ("The user RAVI").
    QString row;
    QString newRow;
    // The other copy: its statements on the row read (OutOfDate::OtherCopy),
    // and the one that stores the new code.
    OtherCopy other;
    QString storeNew;
};

// The message the window shows for the case; empty where the act goes through.
inline QString windowRefusal(const WindowCase &w, const QString &act, const QString &meanwhile)
{
    if (meanwhile == QLatin1String("taken"))
        return w.newRow + QStringLiteral(" was stored by someone else meanwhile; nothing was saved.");
    return refusal(w.row, meanwhile, act == QLatin1String("delete"));
}

// Runs one row of addWindowRows() through the window, on the installation in
// `folder`: checks the messages of every click (one question per delete, then
// the refusal, or nothing), that a refused act left the table byte for byte
// and the window's boxes as they were, that after a second refusal the row
// read again on purpose takes the act, and that an act that went through
// wrote what was typed, or deleted the row.
// The acts of reading the row read again: after a refused save of a change
// (or, `unchanged`, of no change), after one's own save, or by typing its key
// again over a change. Reading again shows the row as stored, the other
// copy's rename included, and an unchanged save then leaves it as it is;
// the key typed again over a change keeps the change, which is then saved.
inline void runRereadCase(const WindowCase &w, const QString &folder, const QString &act)
{
    const TestSql::SecondCopy copy(folder, w.other.masterFile);
    const QString secondClerk = QStringLiteral("SECOND CLERK");
    w.load();
    if (act == QLatin1String("same key")) {
        w.change();
        w.load();
        QCOMPARE(w.changedBox(), w.typed);
        QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join(u'|')));
        w.save();
        QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join(u'|')));
        QCOMPARE(w.stored(false), w.typed);
        return;
    }
    if (act != QLatin1String("reread after unchanged"))
        w.change();
    if (act == QLatin1String("reread after own save")) {
        w.save();
        QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join(u'|')));
        QCOMPARE(w.stored(false), w.typed);
        QVERIFY(copy.run(w.renameSql));
    } else {
        QVERIFY(copy.run(w.renameSql));
        w.save();
        const QStringList told = Prompt::shownTexts();
        Prompt::takeShown();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(refusal(w.row, QStringLiteral("changed"), false)), qPrintable(told.first()));
    }
    w.load();
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join(u'|')));
    QCOMPARE(w.changedBox(), secondClerk);
    const QStringList stored = w.image().split(u'\n');
    w.save();
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join(u'|')));
    const QStringList after = w.image().split(u'\n');
    for (qsizetype i = 0; i < std::min(stored.size(), after.size()); ++i)
        QCOMPARE(after.at(i), stored.at(i));
    QCOMPARE(after.size(), stored.size());
    QCOMPARE(w.stored(false), secondClerk);
}

inline void runWindowCase(const WindowCase &w, const QString &folder, const QString &act, const QString &meanwhile,
                          int clicks)
{
    if (act.startsWith(QLatin1String("reread")) || act == QLatin1String("same key")) {
        runRereadCase(w, folder, act);
        return;
    }
    const bool deleting = act == QLatin1String("delete");
    const bool adding = act == QLatin1String("new");
    if (adding) {
        w.startNew();
    } else {
        w.load();
        if (act == QLatin1String("save"))
            w.change();
    }
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join(u'|')));
    if (meanwhile == QLatin1String("taken")) {
        const TestSql::SecondCopy copy(folder, w.other.masterFile);
        QVERIFY(copy.run(w.storeNew));
    } else {
        QVERIFY(happen(meanwhile, folder, w.other));
    }
    const QString before = w.image();
    const QStringList screen = w.screen();
    const QString refused = windowRefusal(w, act, meanwhile);

    for (int click = 1; click <= clicks; ++click) {
        if (deleting)
            Prompt::pushAnswer(Prompt::Yes);
        deleting ? w.remove() : w.save();
        QStringList told = Prompt::shownTexts();
        Prompt::takeShown();
        if (deleting) {
            // One question, whatever the window's record would ask.
            QVERIFY2(!told.isEmpty(), "no question before the delete");
            told.removeFirst();
        }
        if (refused.isEmpty()) {
            QVERIFY2(told.isEmpty(), qPrintable(told.join(u'|')));
            continue;
        }
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(refused), qPrintable(told.first()));
        QCOMPARE(w.image(), before);
        QCOMPARE(w.screen(), screen);
    }
    if (!refused.isEmpty() && !(clicks > 1 && meanwhile == QLatin1String("changed")))
        return;
    if (!refused.isEmpty()) {
        // Read again on purpose, the row is saved or deleted as the clerk
        // asks now.
        w.load();
        if (!deleting)
            w.change();
        if (deleting)
            Prompt::pushAnswer(Prompt::Yes);
        deleting ? w.remove() : w.save();
        QCOMPARE(Prompt::shownTexts().size(), deleting ? 1 : 0);
        Prompt::takeShown();
    }
    if (deleting)
        QCOMPARE(w.stored(false), QStringLiteral("<none>"));
    else if (act == QLatin1String("unchanged"))
        QCOMPARE(w.image(), before);
    else
        QCOMPARE(w.stored(adding), w.typed);
}

} // namespace OutOfDate
