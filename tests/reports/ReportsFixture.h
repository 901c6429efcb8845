#pragma once

// What the report tests start from: a test bank on a fresh program folder
// with the report layouts in its folder "Report", and a few helpers to read
// back what the viewer shows and what a PDF holds.

#include "Db.h"
#include "Global.h"
#include "ReturnFixture.h"
#include "Report.h"
#include "ReportPages.h"
#include "frmViewerControl.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

namespace ReportsData {

// Copies the program's report layouts into the program folder of the test.
inline bool installLayouts(const QString &programFolder)
{
    const QDir source(QStringLiteral(ZEVKUL_REPORT_LAYOUTS));
    const QDir target(QDir(programFolder).filePath(QStringLiteral("Report")));
    if (!QDir().mkpath(target.path()))
        return false;
    for (const QString &name : source.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        if (!QFile::copy(source.filePath(name), target.filePath(name)))
            return false;
    return true;
}

// Writes a layout of the test's own into the program folder's "Report".
inline bool writeLayout(const QString &programFolder, const QString &name, const QString &text)
{
    const QDir target(QDir(programFolder).filePath(QStringLiteral("Report")));
    QDir().mkpath(target.path());
    QFile file(target.filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The text of a PDF as pdftotext reads it (layout kept); empty on failure.
inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The viewer's report written to a PDF in `folder` and read back as text.
inline QString shownAsText(const QString &folder)
{
    frmViewerControl *viewer = frmViewerControl::current();
    if (!viewer || !viewer->CRReport() || !viewer->CRReport()->Pages())
        return {};
    const QString path = QDir(folder).filePath(QStringLiteral("shown.pdf"));
    QString error;
    if (!viewer->CRReport()->Pages()->writePdf(path, &error))
        return {};
    return pdfText(path);
}

// The fixed words of a layout: each caption, heading and note that holds no
// value, as the layout writes them between its tab stops.
inline QStringList layoutCaptions(const QString &layoutFile)
{
    QFile file(QDir(QStringLiteral(ZEVKUL_REPORT_LAYOUTS)).filePath(layoutFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression paragraph(QStringLiteral("<p class=\"[a-z]+\">(.*?)</p>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QStringList captions;
    for (auto it = paragraph.globalMatch(text); it.hasNext();) {
        for (QString piece : it.next().captured(1).split(QLatin1Char('\t'))) {
            piece.remove(tag);
            piece.replace(QLatin1String("&amp;"), QLatin1String("&"));
            if (!piece.contains(QLatin1String("{{")) && !piece.trimmed().isEmpty())
                captions << piece.trimmed();
        }
    }
    return captions;
}

// Closes the report viewer when it is open.
inline void closeViewer()
{
    if (frmViewerControl *viewer = frmViewerControl::current()) {
        viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace ReportsData

#include "Wiring.h"

#include <QSqlQuery>
#include <QVariantMap>

namespace ReportsData {

// Stores a return in `table` with a value of its own in every column: a text
// column "<prefix><place>", a whole number 7000 + place, a date the place's
// day after 01/01/2001; `given` names values of its own. Returns each
// column's value as the report prints it; empty on failure.
inline QMap<QString, QString> storeEveryColumn(const QString &table, const QString &prefix,
                                               const QVariantMap &given)
{
    QSqlQuery info(gConnMain());
    if (!info.exec(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table)))
        return {};
    QStringList columns;
    QVariantList values;
    QMap<QString, QString> printed;
    for (int place = 0; info.next(); ++place) {
        const QString column = info.value(0).toString();
        const QString type = info.value(1).toString();
        QVariant value;
        QString shown;
        if (given.contains(column)) {
            value = given.value(column);
            shown = value.toString();
        } else if (type == QLatin1String("DATE")) {
            const QDate day = QDate(2001, 1, 1).addDays(place);
            value = day.toString(Qt::ISODate);
            shown = day.toString(QStringLiteral("dd/MM/yyyy"));
        } else if (type == QLatin1String("INTEGER")) {
            value = 7000 + place;
            shown = value.toString();
        } else {
            value = QStringLiteral("%1%2").arg(prefix).arg(place, 3, 10, QLatin1Char('0'));
            shown = value.toString();
        }
        columns << column;
        values << value;
        printed.insert(column, shown);
    }
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
    if (!Db::run(gConnMain(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(','), marks),
                 values))
        return {};
    return printed;
}

// The report windows' tests: the test bank with the layouts, the lookups and
// the windows wired, the main window shown; at the end the viewer closed.
class ReportWindowsFixture : public ReturnFixture
{
protected:
    bool setUpReports()
    {
        return installBank([] {
                   wireLookups();
                   wireProforma1Lookups();
                   wireProforma2Lookups();
                   wireReportWindows();
               })
               && installLayouts(m_home->folder()) && showHost();
    }
    void tearDownReports()
    {
        closeViewer();
        tearDown();
    }
    // Opens a report window from its menu entry.
    QWidget *open(const QString &menu) { return m_host->openFromMenu(menu); }
};

} // namespace ReportsData

namespace ReportsData {

// Stores one row in `table` with the columns given; false (with a warning)
// when it cannot.
inline bool storeRow(const QString &table, const QVariantMap &columns)
{
    QStringList names;
    QVariantList values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        values << it.value();
    }
    DbError error;
    const bool stored = Db::run(gConnMain(),
                                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, names.join(','), QStringList(names.size(), "?").join(',')),
                                values, &error);
    if (!stored)
        qWarning("%s", qPrintable(error.description));
    return stored;
}

} // namespace ReportsData
