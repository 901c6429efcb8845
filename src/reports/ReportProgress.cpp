#include "ReportProgress.h"

#include "KeyboardRules.h"

#include <QCoreApplication>
#include <QLocale>

namespace {
// Work shorter than this shows no dialog.
qint64 showAfterMs = 300;
} // namespace

ReportProgress::ReportProgress(QWidget *window)
    : QProgressDialog(window)
{
    setObjectName(QStringLiteral("prgReport"));
    KeyboardRules::ownDialog(this);
    setWindowTitle(window->windowTitle());
    setWindowModality(Qt::ApplicationModal);
    setAutoClose(false);
    setAutoReset(false);
    // Shown by report(), when the work has run long enough.
    setMinimumDuration(INT_MAX);
    m_running.start();
}

ReportProgress::~ReportProgress()
{
    if (!m_shown)
        return;
    hide();
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr; window && window->isVisible())
        window->activateWindow();
}

bool ReportProgress::report(const QString &label, int done, int total)
{
    if (!isVisible() && m_running.elapsed() >= showAfterMs) {
        show();
        m_shown = true;
    }
    if (isVisible()) {
        const QLocale locale;
        setLabelText(label.arg(locale.toString(done), locale.toString(total)));
        setMaximum(std::max(total, 1));
        setValue(std::clamp(done, 0, std::max(total, 1)));
        // Only once it shows may other windows repaint, after every step:
        // until then no input can reach them in the middle of the work.
        QCoreApplication::processEvents();
    }
    return !wasCanceled();
}

void ReportProgress::setShowAfter(int ms) { showAfterMs = ms; }
