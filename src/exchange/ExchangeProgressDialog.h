#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>

// The rows done of the rows to do while an export or an import runs. It
// shows at once and keeps the main window from taking input until it goes,
// so the work cannot be started again or its window closed halfway; its
// close box does nothing. The windows repaint while it is shown.
//
// A dialog made cancellable offers "Cancel" (Escape presses it): the work
// is told to stop at its next step and the dialog says so until it has.
class ExchangeProgressDialog : public QProgressDialog
{
public:
    // `label` holds %1 for the rows done and %2 for the rows to do.
    ExchangeProgressDialog(QWidget *window, const QString &label, bool cancellable = false);

    // Shows where the work stands and lets the program repaint; false once
    // the clerk has cancelled.
    bool report(qint64 done, qint64 total);
    bool isCancelled() const { return m_cancelled; }
    // Escape and the close box would end it before the work does.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cancelWork();

    QString m_label;
    bool m_cancellable;
    bool m_cancelled = false;
    QElapsedTimer m_sinceEvents;
};
