#include "ExchangeProgressDialog.h"

#include "GlobalUi.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>

namespace {
// How often the program repaints while the work runs.
constexpr qint64 kEventsEveryMs = 50;
} // namespace

ExchangeProgressDialog::ExchangeProgressDialog(QWidget *window, const QString &label)
    : QProgressDialog(window), m_label(label)
{
    setObjectName(QStringLiteral("prgExchange"));
    setWindowTitle(window->windowTitle());
    // Wide enough for the whole title beside the title bar's buttons.
    setMinimumWidth(Global::CaptionWidth(this));
    setWindowModality(Qt::WindowModal);
    setCancelButton(nullptr);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    setRange(0, 0);
    setLabelText(m_label.arg(0).arg(0));
    show();
}

void ExchangeProgressDialog::report(qint64 done, qint64 total)
{
    // The bar counts in whole numbers; rows beyond its range are scaled.
    const int scale = total > 1000000000 ? 1000 : 1;
    setMaximum(int(std::max<qint64>(total, 1) / scale));
    setValue(int(std::min(done, std::max<qint64>(total, 1)) / scale));
    const QLocale locale;
    setLabelText(m_label.arg(locale.toString(done), locale.toString(total)));
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kEventsEveryMs) {
        QCoreApplication::processEvents();
        m_sinceEvents.restart();
    }
}

void ExchangeProgressDialog::closeEvent(QCloseEvent *event) { event->ignore(); }

void ExchangeProgressDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape would close it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QProgressDialog::keyPressEvent(event);
}
