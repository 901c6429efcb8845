#pragma once

// The cases of a save from a window that is out of date, run through the
// window itself as a clerk meets them, with another copy of the program
// writing into the same database meanwhile (a second connection). Every case
// checks the messages shown and the table byte for byte (TestSql::tableImage).
//
// A window's test describes its window (Window) and runs the cases as one
// table:
//
//     void outOfDateSaves_data() { OutOfDateWindow::addCases(); }
//     void outOfDateSaves()
//     {
//         QFETCH(QString, meanwhile);
//         QVERIFY(open());
//         OutOfDateWindow::run(window(), meanwhile);
//     }

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
namespace WindowDriver {
class Host;
}

namespace OutOfDateWindow {

// The column "meanwhile", one row per case:
// - "changed": another copy changed the row the clerk loaded and changes;
//   the save is refused, the clerk's typing stays, the row stays the other's;
// - "deleted and reused": another copy deleted the row and stored another
//   under its key; refused the same way;
// - "second click": after that refusal the save is refused again, and again,
//   until the clerk reads the row on purpose; then the change is saved;
// - "gone, unchanged": another copy deleted the row the clerk loaded; a save
//   without a change is refused, as a changed one would be;
// - "unchanged, untouched": the same save with nobody else at work leaves
//   the row as it is;
// - "new number taken": another copy stored a row under the number the
//   window proposed for its new row; the other's row stays as it is;
// - "read again after a refusal": another copy changed the row the clerk
//   loaded and saves unchanged; the save is refused, and the row read again
//   shows the other's change;
// - "read again after one's own save": the clerk saves a change, another
//   copy changes the row, and the row read again shows the other's change;
// - "same number typed again": the clerk changes the row loaded and types
//   its number again; the change stays, and is saved.
void addCases();

struct Window
{
    QWidget *window = nullptr;
    WindowDriver::Host *host = nullptr;
    // The program folder, for the other copy's connection.
    QString folder;
    // The table the window saves into, the order of its image, and the
    // column of the number that readRow finds a row by.
    QString table;
    QString orderBy;
    QString numberColumn;
    // The number box and the name box that the cases type into.
    QByteArray numberBox;
    QByteArray nameBox;
    // The name column and what it holds of the name typed by `typeNew`.
    QString nameColumn;
    QString newName;

    // Types a complete new row into the window, which shows a new row.
    std::function<void()> typeNew;
    // Reads the row stored under `number` into the window, as a clerk asks
    // for it (its number typed, or found through the lookup).
    std::function<void(const QString &number)> load;
    // The other copy's statements, each bound with the number of the row:
    // its change of the name to "SECOND CLERK", its delete, a row of its own
    // under the number (named "SECOND CLERK" too).
    QString changeSql;
    QString deleteSql;
    QString insertSql;

    // The refusals of a save of the row stored under `number`: changed by
    // someone else, no longer there.
    std::function<QString(const QString &number)> changedRefusal;
    std::function<QString(const QString &number)> goneRefusal;
    // What a save of a new row under `taken` shows after its question, when
    // the other copy stored a row under that number first; `next` is the
    // number after it. A window that refuses the save (`takenRefused`) leaves
    // `next` in its number box for the next save.
    std::function<QString(const QString &taken, const QString &next)> takenShows;
    bool takenRefused = false;
    // A row loaded and saved without a change is written again as it was
    // read ("Record saved"), or the save writes and says nothing.
    bool unchangedStoredAgain = false;
};

// Runs the case `meanwhile` through the window, which shows a new row.
void run(const Window &w, const QString &meanwhile);

// The number after `number`, written as wide (leading zeros kept).
QString nextNumber(const QString &number);

} // namespace OutOfDateWindow
