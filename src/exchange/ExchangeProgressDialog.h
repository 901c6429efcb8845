#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>

// The rows done of the rows to do while an export or an import runs. It
// shows at once and keeps the main window from taking input until it goes,
// so the work cannot be started again or its window closed halfway; the
// clerk cannot close it either. The windows repaint while it is shown.
class ExchangeProgressDialog : public QProgressDialog
{
public:
    // `label` holds %1 for the rows done and %2 for the rows to do.
    ExchangeProgressDialog(QWidget *window, const QString &label);

    // Shows where the work stands and lets the program repaint.
    void report(qint64 done, qint64 total);
    // Escape and the close box would end it before the work does.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_label;
    QElapsedTimer m_sinceEvents;
};
