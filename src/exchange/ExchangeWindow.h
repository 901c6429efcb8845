#pragma once

#include "ExchangeProgress.h"

#include <QWidget>
#include <functional>

class QAbstractButton;
class QPushButton;
struct ProformaExchange;

// What the export and import windows share: the kind of return they carry,
// a fixed child window at the top left corner of the workspace that Escape
// closes from any control, a picture button that opens the file dialog and a button
// that runs the work, and the work run under a progress dialog during which
// the window cannot be closed nor the work started again.
class ExchangeWindow : public QWidget
{
    Q_OBJECT

public:
    enum Kind { Proforma1, Proforma2 };

    // Whether an export or an import is running in the window.
    bool isBusy() const { return m_busy; }

    // The click on the button that runs the work ("&Export", "&Import").
    Q_INVOKABLE virtual void cmdExport_Click() = 0;

protected:
    ExchangeWindow(const ProformaExchange &kind, QWidget *parent);

    const ProformaExchange &kind() const { return m_kind; }

    // Once the form is set up: the window's name and caption, the picture
    // button of the file dialog and the button that runs the work.
    void finishForm(const char *name, const char *caption, QAbstractButton *filePicture, QPushButton *run);
    // The click on the picture of the file dialog.
    virtual void imgHelp_Click() = 0;

    // Runs `work` with a progress dialog whose text is `label` (%1 the rows
    // done, %2 the rows to do), with a Cancel button when `cancellable`.
    // False, and nothing run, while other work runs.
    bool runBusy(const QString &label, const std::function<void(const ExchangeProgress &)> &work,
                 bool cancellable = false);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    const ProformaExchange &m_kind;
    bool m_busy = false;
    bool m_placed = false;
};
