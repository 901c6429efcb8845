/*
 * Sets up the exchange window tests and plays the clerk: the bank is wired before the main window
 * shows, a modal handler records and answers the file dialog, and a queued callback inspects a
 * window mid-run.
 */
#include "ExchangeFixture.h"

#include "ChildWindow.h"
#include "Prompt.h"
#include "Wiring.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

bool ExchangeFixture::setUpExchange()
{
    // showHost runs only when installBank succeeded.
    return installBank([] {
        wireLookups();
        wireProforma1Lookups();
        wireProforma2Lookups();
        wireExchange();
    }) && showHost();
}

QString ExchangeFixture::lastMessage()
{
    const auto shown = Prompt::shown();
    return shown.isEmpty() ? QString() : shown.last().text;
}

void ExchangeFixture::answerFileDialog(DialogSeen *seen, const QString &chosen)
{
    // A dialog that is not a file dialog is rejected and leaves seen untouched.
    Prompt::pushModalHandler([seen, chosen](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        seen->opened = true;
        seen->mode = files->acceptMode();
        seen->folder = files->directory().absolutePath();
        seen->filters = files->nameFilters();
        seen->defaultSuffix = files->defaultSuffix();
        const QStringList selected = files->selectedFiles();
        // Only the file name of a selected file, say returns.csv from /tmp/out/returns.csv; empty
        // with no selection or when the selection is a folder.
        seen->proposed = selected.isEmpty() || QFileInfo(selected.first()).isDir()
                             ? QString()
                             : QFileInfo(selected.first()).fileName();
        if (chosen.isEmpty())
            return int(QDialog::Rejected);
        files->selectFile(chosen);
        return int(QDialog::Accepted);
    });
}

void ExchangeFixture::watchBusyRun(ExchangeWindow *window, BusySeen *seen)
{
    // Fires at the event loop's next pass, and not at all if window is destroyed first.
    QTimer::singleShot(0, window, [window, seen] {
        auto *progress = window->findChild<QProgressDialog *>(QStringLiteral("prgExchange"));
        seen->progressShown = progress && progress->isVisible() && progress->windowModality() == Qt::WindowModal;
        // -1 when no progress dialog named prgExchange exists.
        seen->maximum = progress ? progress->maximum() : -1;
        seen->busy = window->isBusy();
        // Neither closed nor started again halfway.
        ChildWindow::close(window);
        QMetaObject::invokeMethod(window, "cmdExport_Click");
        if (progress)
            progress->close();
    });
}
