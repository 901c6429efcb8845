#include "ExchangeWindow.h"

#include "ExchangeProgressDialog.h"
#include "ReturnWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>

ExchangeWindow::ExchangeWindow(const ProformaExchange &kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    ReturnWindow::closeOnEscape(this);
}

void ExchangeWindow::finishForm(const char *name, const char *caption, QLabel *filePicture, QPushButton *run)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(QLatin1String(caption));
    setFixedSize(size());
    filePicture->setPixmap(filePicture->style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16, 16));
    onClick(filePicture, [this] { imgHelp_Click(); });
    connect(run, &QPushButton::clicked, this, &ExchangeWindow::cmdExport_Click);
}

void ExchangeWindow::onClick(QLabel *picture, std::function<void()> action)
{
    m_clicks.insert(picture, std::move(action));
    picture->installEventFilter(this);
}

bool ExchangeWindow::runBusy(const QString &label, const std::function<void(const ExchangeProgress &)> &work)
{
    if (m_busy)
        return false;
    const QScopedValueRollback busy(m_busy, true);
    ExchangeProgressDialog progress(this, label);
    work([&progress](qint64 done, qint64 total) { progress.report(done, total); });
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

bool ExchangeWindow::eventFilter(QObject *watched, QEvent *event)
{
    const auto action = m_clicks.constFind(watched);
    if (action == m_clicks.constEnd())
        return QWidget::eventFilter(watched, event);
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // A press and a release on the picture make a click.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint()))
        (*action)();
    return true;
}
