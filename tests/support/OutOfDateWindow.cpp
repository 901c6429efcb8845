#include "OutOfDateWindow.h"

#include "Prompt.h"
#include "TestSql.h"
#include "WindowDriver.h"

#include <QtTest>

namespace {

const QString kReallySave = QStringLiteral("Do you really want to Save?");
const QString kSaved = QStringLiteral("Record saved");
const QString kSecondClerk = QStringLiteral("SECOND CLERK");

using OutOfDateWindow::Window;

void save(const Window &w)
{
    WindowDriver::answer(Prompt::Yes);
    w.host->toolbar(QStringLiteral("Save"));
}

QString text(const Window &w, const QByteArray &name) { return WindowDriver::textOf(w.window, name.constData()); }

// The whole table, and the row of one number alone.
QString image(const Window &w) { return TestSql::tableImage(w.table, w.orderBy); }
QString rowImage(const Window &w, const QString &number)
{
    return TestSql::tableImage(w.table, w.orderBy, w.numberColumn + QStringLiteral(" = ?"), {number});
}

QString storedName(const Window &w, const QString &number)
{
    return WindowDriver::readRow(gConnMain(), w.table, w.numberColumn, number).value(w.nameColumn).toString();
}

// The clerk types a new name over the one shown, and leaves the box as it
// is for the toolbar's Save; the name as the window shows it.
QString rename(const Window &w)
{
    auto *box = WindowDriver::child<QWidget>(w.window, w.nameBox.constData());
    WindowDriver::type(box, QStringLiteral("renamed by clerk"));
    return text(w, w.nameBox);
}

// The clerk's save: the question, then `shown` (nothing, when empty).
void saveShows(const Window &w, const QString &shown)
{
    Prompt::takeShown();
    save(w);
    QCOMPARE(Prompt::shownTexts(), shown.isEmpty() ? QStringList{kReallySave} : QStringList({kReallySave, shown}));
    Prompt::takeShown();
}

// A new row typed into the window that another copy's row, stored under
// the proposed number meanwhile, must never replace.
void newNumberTaken(const Window &w, const TestSql::SecondCopy &other)
{
    const QString taken = text(w, w.numberBox);
    const QString next = OutOfDateWindow::nextNumber(taken);
    w.typeNew();
    const QString typedName = text(w, w.nameBox);
    QVERIFY(other.run(w.insertSql, {taken}));
    const QString theirs = rowImage(w, taken);
    const QString before = image(w);
    saveShows(w, w.takenShows(taken, next));
    QCOMPARE(rowImage(w, taken), theirs);
    if (w.takenRefused) {
        // Nothing written; the typing stays, under the next number.
        QCOMPARE(image(w), before);
        QCOMPARE(text(w, w.numberBox), next);
        QCOMPARE(text(w, w.nameBox), typedName);
        saveShows(w, kSaved);
    }
    QCOMPARE(storedName(w, next), w.newName);
    QCOMPARE(rowImage(w, taken), theirs);
}

// The row `number`, loaded, read again as the case `meanwhile` says (see
// addCases).
void readAgain(const Window &w, const TestSql::SecondCopy &other, const QString &meanwhile, const QString &number)
{
    const QVariantList key{number};
    if (meanwhile.startsWith(QLatin1String("same number"))) {
        const QString typed = rename(w);
        WindowDriver::enter(WindowDriver::child<QWidget>(w.window, w.numberBox.constData()), number);
        QVERIFY2(Prompt::shownTexts().isEmpty(), qPrintable(Prompt::shownTexts().join(u'|')));
        QCOMPARE(text(w, w.nameBox), typed);
        saveShows(w, kSaved);
        QCOMPARE(storedName(w, number), typed);
        return;
    }
    if (meanwhile.endsWith(QLatin1String("own save"))) {
        rename(w);
        saveShows(w, kSaved);
        QVERIFY(other.run(w.changeSql, key));
    } else {
        QVERIFY(other.run(w.changeSql, key));
        saveShows(w, w.changedRefusal(number));
    }
    w.load(number);
    QVERIFY2(Prompt::shownTexts().isEmpty(), qPrintable(Prompt::shownTexts().join(u'|')));
    QCOMPARE(text(w, w.nameBox), kSecondClerk);
    // What the window shows is what is stored: a save without a change
    // writes nothing, or writes the row again as it stands.
    const QString stored = image(w);
    Prompt::takeShown();
    save(w);
    const QStringList told = Prompt::shownTexts();
    Prompt::takeShown();
    QVERIFY2(told == QStringList{kReallySave} || told == QStringList({kReallySave, kSaved}), qPrintable(told.join(u'|')));
    QCOMPARE(image(w), stored);
}

} // namespace

void OutOfDateWindow::addCases()
{
    QTest::addColumn<QString>("meanwhile");
    for (const char *meanwhile : {"changed", "deleted and reused", "second click", "gone, unchanged",
                                  "unchanged, untouched", "new number taken", "read again after a refusal",
                                  "read again after one's own save", "same number typed again"})
        QTest::newRow(meanwhile) << QString::fromLatin1(meanwhile);
}

QString OutOfDateWindow::nextNumber(const QString &number)
{
    const QString trimmed = number.trimmed();
    return QString::number(trimmed.toLongLong() + 1).rightJustified(trimmed.size(), QLatin1Char('0'));
}

void OutOfDateWindow::run(const Window &w, const QString &meanwhile)
{
    QVERIFY(w.window && w.host);
    const TestSql::SecondCopy other(w.folder);
    if (meanwhile == QLatin1String("new number taken")) {
        newNumberTaken(w, other);
        return;
    }

    // The row the clerk loads: a new row stored through the window.
    const QString number = text(w, w.numberBox);
    w.typeNew();
    Prompt::takeShown();
    save(w);
    QCOMPARE(Prompt::shownTexts().size(), 2);
    Prompt::takeShown();
    QCOMPARE(storedName(w, number), w.newName);
    w.load(number);
    QCOMPARE(text(w, w.nameBox), w.newName);

    if (meanwhile.startsWith(QLatin1String("read again")) || meanwhile.startsWith(QLatin1String("same number"))) {
        readAgain(w, other, meanwhile, number);
        return;
    }

    const bool unchanged =
        meanwhile.startsWith(QLatin1String("gone")) || meanwhile.startsWith(QLatin1String("unchanged"));
    const QString typed = unchanged ? QString() : rename(w);
    const QVariantList key{number};
    if (meanwhile == QLatin1String("deleted and reused"))
        QVERIFY(other.run(w.deleteSql, key) && other.run(w.insertSql, key));
    else if (meanwhile == QLatin1String("gone, unchanged"))
        QVERIFY(other.run(w.deleteSql, key));
    else if (meanwhile != QLatin1String("unchanged, untouched"))
        QVERIFY(other.run(w.changeSql, key));
    const QString before = image(w);

    if (meanwhile == QLatin1String("unchanged, untouched")) {
        // Stored again as it was read, or nothing to store: the row stays
        // byte for byte, and "Record saved" only where it was written.
        saveShows(w, w.unchangedStoredAgain ? kSaved : QString());
        QCOMPARE(image(w), before);
        return;
    }

    // Refused at the first click, and at every click after it: the other
    // copy's row stays as it is, and so does what the clerk typed.
    const QString refusal = meanwhile == QLatin1String("gone, unchanged") ? w.goneRefusal(number)
                                                                           : w.changedRefusal(number);
    for (int click = 0; click < 2; ++click) {
        saveShows(w, refusal);
        QCOMPARE(image(w), before);
        QCOMPARE(text(w, w.numberBox), number);
        if (!typed.isEmpty())
            QCOMPARE(text(w, w.nameBox), typed);
    }
    if (meanwhile != QLatin1String("second click"))
        return;

    // Read again on purpose, the row shows the other clerk's name; the
    // change made again is saved over it.
    w.load(number);
    QCOMPARE(text(w, w.nameBox), kSecondClerk);
    QCOMPARE(rename(w), typed);
    saveShows(w, kSaved);
    QCOMPARE(storedName(w, number), typed);
}
