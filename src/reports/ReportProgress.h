#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>

// How far a long piece of report work is (rows laid out, pages printed or
// saved) with a Cancel that stops it after the step it is on. It shows once
// the work has run a moment, and from then on keeps every other window from
// taking input until it goes, while they all repaint: a click meanwhile is
// not kept to act later.
class ReportProgress : public QProgressDialog
{
public:
    explicit ReportProgress(QWidget *window);
    // Once it has shown, the window the work was for is active again, its
    // focus where it was: the clerk's next key goes there.
    ~ReportProgress() override;

    // A step of the work; `label` holds %1 for the steps done and %2 for
    // all of them. False once Cancel was pressed.
    bool report(const QString &label, int done, int total);

    // How long work runs before the dialog shows (300 ms; a test that
    // presses its Cancel shows it at once).
    static void setShowAfter(int ms);

private:
    QElapsedTimer m_running;
    bool m_shown = false;
};
