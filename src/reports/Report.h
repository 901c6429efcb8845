#pragma once

#include "ReportLayout.h"
#include "ReportTable.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

class ReportPages;

// A report opened from its layout file: the layout's parameter definitions
// take their values as text, the title is read and written, tables 1 and 2
// take their rows, and Fill makes the pages the viewer shows, prints and
// writes to PDF. Rows are filled into the template when their pages are laid
// out, so a long report shows its first page at once.
//
// The template sees:
//   {{report.title}} {{report.date}} {{report.bankId}} {{report.bankName}}
//   each parameter by its name without "{?" and "}" ({{bank}} for "{?bank}"),
//     and, for a parameter with a value, the flag {{#bank=0}} ... {{/bank=0}}
//   {{#rows}} ... {{/rows}}: the rows of table 1, each column by its name,
//     dates as dd/MM/yyyy, {{rowNumber}} from 1, and {{#codes}} ... {{/codes}}:
//     the rows of table 2 whose first column equals the row's column of
//     that name
//   {{#groups}} ... {{/groups}}: with report-group, the rows grouped by the
//     first grouping column, each group holding the columns of its first
//     row, its {{groupNumber}} from 1, its {{#rows}}, {{rowCount}}, its sums
//     as {{totals.COLUMN}} and the groups of the next grouping column as
//     {{#groups}}
//   {{#pages}} head {{#rows}} ... {{/rows}} foot {{/pages}}: the rows one under
//     the other, as many on a page as it holds (at most report-rows-per-page),
//     each page opened by the head and closed by the foot
//   {{rowCount}} and {{totals.COLUMN}} over all rows
// A template whose {{#rows}} begins with <!--page--> starts a page with every
// row.
class Report
{
public:
    struct ParameterField {
        QString name; // "{?bank}"
        QString value;
        bool hasValue = false;

        void AddCurrentValue(const QString &text)
        {
            value = text;
            hasValue = true;
        }
    };

    ~Report();

    // Opens the layout at `path`; nullptr with the reason in `error` when it
    // is missing, unreadable or not a valid layout.
    static std::shared_ptr<Report> OpenReport(const QString &path, QString *error);

    QList<ParameterField> &ParameterFields() { return m_parameters; }
    const QList<ParameterField> &ParameterFields() const { return m_parameters; }
    // Each parameter definition takes the value of the first of `values`
    // named exactly as it is (case and braces included); a definition no
    // value names keeps what it has, a value no definition names is unused.
    void SetParameterValues(const QList<std::pair<QString, QString>> &values);

    // The title printed in the report; the layout's stored title at first.
    QString ReportTitle() const { return m_title; }
    void setReportTitle(const QString &title) { m_title = title; }
    // The name (without ".pdf") the viewer proposes for the report's file,
    // made from what the report is and its criteria (ReportFileName); empty
    // when the report was given none.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }

    // Table 1 or 2 takes its rows.
    void SetTableData(int table, ReportTable rows);
    const ReportTable &TableData(int table) const;

    // Fills the layout and makes its pages, which are laid out as they are
    // asked for. False with the reason when the template cannot be filled;
    // the report then has no pages. The tables stay as they are while the
    // report has pages.
    bool Fill(QString *error);
    // The pages of the last Fill; nullptr before.
    ReportPages *Pages() const { return m_pages.get(); }

    const ReportLayout &layout() const { return m_layout; }

private:
    explicit Report(ReportLayout layout);

    ReportLayout m_layout;
    QList<ParameterField> m_parameters;
    QString m_title;
    QString m_fileName;
    ReportTable m_tables[2];
    std::unique_ptr<ReportPages> m_pages;
};
