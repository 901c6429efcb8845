#pragma once

#include "DbError.h"
#include "ReportTable.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

class QDate;
class QLineEdit;
class QPushButton;
class Report;

// What the report windows share: a fixed child window at the top left
// corner of the work area that Escape closes, and the work of its report
// button: the window's checks, the rows, "No records found..." when there
// are none, the layout opened, its parameters, title and tables given, and
// the filled report shown in the one report viewer. A failure on the way is
// told with what failed; the window stays as it was and the viewer keeps
// what it shows.
//
// The windows have none of the members the toolbar and the wrappers call by
// name, so the record commands pass them by.
class ReportWindow : public QWidget
{
    Q_OBJECT

public:
    // The click on the report button.
    void cmdReport_Click();

    // The report the last click made, while the viewer shows it; nullptr
    // before, and once the viewer has let it go.
    std::shared_ptr<Report> lastReport() const { return m_report.lock(); }

protected:
    explicit ReportWindow(QWidget *parent = nullptr);

    // What a window hands over.
    struct Handoff {
        QString layoutFile;       // in the folder "Report" of the program folder
        bool readsRows = true;    // false: the report takes no rows
        ReportTable rows;         // table 1
        std::optional<ReportTable> codes; // table 2
        QList<std::pair<QString, QString>> parameters; // "{?name}", value; in the window's order
        std::optional<QString> title; // the window's own; else the stored title with the month
        QString fileName;             // proposed for the report's file (ReportFileName)
    };

    // The window's checks; false (after its message) ends the click.
    virtual bool CheckCriteria() = 0;
    // The rows and values of the report; false (after the failure is told)
    // ends the click.
    virtual bool Prepare(Handoff &handoff) = 0;
    // The rows of table 2, asked once table 1 holds rows; a read that fails
    // sets `error`, and no report is made.
    virtual std::optional<ReportTable> CodeTexts(const ReportTable &, DbError *) { return std::nullopt; }

    // Gives the report button its click; Enter on the button clicks it too.
    void connectReportButton(QPushButton *button);
    // A check failed: its message (exclamation icon) and the focus on `box`
    // (none when nullptr).
    static void refuse(const QString &message, const QString &title, QWidget *box);
    // The period of the date boxes: "From Date is Mandatory" or "To Date is
    // Mandatory" for an empty box, "Invalid Date" (with the focus on it) for
    // a date typed but not finished; false after the message.
    static bool CheckPeriod(QLineEdit *from, QLineEdit *to, QDate *first = nullptr, QDate *last = nullptr);
    // The rows could not be read: told, and the click ends.
    static void tellFailure(const QString &what, const QString &why);

    void showEvent(QShowEvent *event) override;

private:
    bool handOff(Handoff &handoff);

    std::weak_ptr<Report> m_report;
    bool m_placed = false;
};
