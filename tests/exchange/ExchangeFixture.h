#pragma once

// What the export and import window tests start from: the test bank with the
// return lookups and the exchange windows wired, the main window shown; and
// a clerk's answer to the file dialog, with what the dialog offered.

#include "ExchangeWindow.h"
#include "ReturnFixture.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

class ExchangeFixture : protected ReturnFixture
{
protected:
    // Installs the bank, wires the windows and shows the main window.
    bool setUpExchange();
    // The text of the last message shown; empty when none was.
    static QString lastMessage();

    // What the file dialog offered when it opened.
    struct DialogSeen
    {
        bool opened = false;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        QString folder;
        QStringList filters;
        QString defaultSuffix;
        QString proposed; // the file name it proposed, without its folder
    };
    // Answers the file dialog's next opening: `chosen` is picked, or with an
    // empty `chosen` the clerk cancels. `seen` is filled when it opens.
    static void answerFileDialog(DialogSeen *seen, const QString &chosen);

    // What the clerk meets halfway through a long export or import.
    struct BusySeen
    {
        bool progressShown = false; // shown, and modal to the main window
        int maximum = -1;           // the rows to do
        bool busy = false;
    };
    // Looks at `window` once its next run has started, and tries to close
    // it and to start the run again meanwhile.
    static void watchBusyRun(ExchangeWindow *window, BusySeen *seen);
};
