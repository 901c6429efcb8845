#include "ExchangeProgressDialog.h"

#include "GlobalUi.h"
#include "KeyboardRules.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>

namespace {
// How often the program repaints while the work runs.
constexpr qint64 kEventsEveryMs = 50;
} // namespace

ExchangeProgressDialog::ExchangeProgressDialog(QWidget *window, const QString &label, bool cancellable)
    : QProgressDialog(window), m_label(label), m_cancellable(cancellable)
{
    setObjectName(QStringLiteral("prgExchange"));
    KeyboardRules::ownDialog(this);
    setWindowTitle(window->windowTitle());
    // Wide enough for the whole title beside the title bar's buttons.
    setMinimumWidth(Global::CaptionWidth(this));
    setWindowModality(Qt::WindowModal);
    if (cancellable) {
        // The dialog's own button, with its Escape shortcut: a button set in
        // its place would bring a second one, and neither would answer.
        setCancelButtonText(QStringLiteral("Cancel"));
        if (auto *cancel = findChild<QPushButton *>())
            cancel->setObjectName(QStringLiteral("cmdCancel"));
        // The dialog stays until the work has stopped and been undone.
        disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
        connect(this, &QProgressDialog::canceled, this, &ExchangeProgressDialog::cancelWork);
    } else {
        setCancelButton(nullptr);
    }
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    setRange(0, 0);
    setLabelText(m_label.arg(0).arg(0));
    show();
}

bool ExchangeProgressDialog::report(qint64 done, qint64 total)
{
    if (m_cancelled)
        return false;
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
    return !m_cancelled;
}

void ExchangeProgressDialog::cancelWork()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (auto *cancel = findChild<QPushButton *>(QStringLiteral("cmdCancel")))
        cancel->setEnabled(false);
    setLabelText(QStringLiteral("Cancelling: nothing is stored..."));
}

void ExchangeProgressDialog::closeEvent(QCloseEvent *event) { event->ignore(); }

void ExchangeProgressDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape would close it; where the work can be cancelled it cancels.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (m_cancellable)
            emit canceled();
        return;
    }
    QProgressDialog::keyPressEvent(event);
}
