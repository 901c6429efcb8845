#include "ExchangeWindow.h"

#include "EscapeKey.h"
#include "ExchangeProgressDialog.h"
#include "ReturnWindow.h"

#include <QCloseEvent>
#include <QAbstractButton>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>

ExchangeWindow::ExchangeWindow(const ProformaExchange &kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    EscapeKey::closes(this);
}

void ExchangeWindow::finishForm(const char *name, const char *caption, QAbstractButton *filePicture,
                                QPushButton *run)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(QLatin1String(caption));
    setFixedSize(size());
    // The picture is a button: Tab reaches it and Space or Enter opens the dialog.
    filePicture->setIcon(filePicture->style()->standardIcon(QStyle::SP_DirOpenIcon));
    filePicture->setIconSize(QSize(16, 16));
    connect(filePicture, &QAbstractButton::clicked, this, [this] { imgHelp_Click(); });
    connect(run, &QPushButton::clicked, this, &ExchangeWindow::cmdExport_Click);
}

bool ExchangeWindow::runBusy(const QString &label, const std::function<void(const ExchangeProgress &)> &work,
                             bool cancellable)
{
    if (m_busy)
        return false;
    const QScopedValueRollback busy(m_busy, true);
    ExchangeProgressDialog progress(this, label, cancellable);
    work([&progress](qint64 done, qint64 total) { return progress.report(done, total); });
    return true;
}

void ExchangeWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    ReturnWindow::placeTopLeft(this);
}

void ExchangeWindow::closeEvent(QCloseEvent *event)
{
    // Half an export or import is never left behind.
    if (m_busy) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
