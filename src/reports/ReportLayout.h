#pragma once

#include <QList>
#include <QPageLayout>
#include <QTextOption>
#include <QString>
#include <QStringList>
#include <optional>

// A report layout file: an HTML template with Mustache tags whose head
// carries the layout's settings as <meta name="report-..." content="...">:
//
//   report-title      the stored title
//   report-page       "size=A4; orientation=portrait; margins=12 10 12 10"
//                     (millimetres: top, right, bottom, left)
//   report-parameter  one parameter definition, named as "{?bank}"; in order
//   report-group      the columns of table 1 its rows are grouped by, outer
//                     group first, separated by commas
//   report-sum        the columns of table 1 that groups and the report total
//   report-tabs       tab stops, in millimetres from the left edge, separated
//                     by blanks, a stop followed by "r" aligning its text's
//                     right end there: a tab in a paragraph whose style keeps
//                     white space (white-space: pre-wrap) goes to the next stop
//                     (a value longer than its room pushes the rest of the
//                     line on: columns whose values vary are table cells)
//   report-rows-per-page  the most rows of table 1 a page of
//                     {{#pages}} {{#rows}} ... {{/rows}} {{/pages}} takes; without
//                     it a page takes as many as it holds
//
// Where the template writes <!--page--> a new page begins. What follows
// <!--keep--> to the end of its page's part (a paragraph or a table, and all
// after it) stays together: when a page would cut it, it begins the next
// page, unless it is taller than a page. A part that runs over several pages
// names itself at the foot of each page after its first by the text of
// <!--continued TEXT--> (such as "Proforma I No. {{PRFM1_ID}}"), followed by
// "(continued)".
struct ReportLayout
{
    QString path;
    QString storedTitle;
    QPageLayout page;
    QStringList parameters;
    QStringList groupBy;
    QStringList sums;
    QList<QTextOption::Tab> tabStops; // positions in millimetres
    int rowsPerPage = 0;                // 0: as many as a page holds
    QString templateText;

    // Reads and checks the layout at `path`. On failure: std::nullopt and
    // the reason in `error`.
    static std::optional<ReportLayout> read(const QString &path, QString *error);
    // The same from a layout's text (`path` only names it in messages).
    static std::optional<ReportLayout> parse(const QString &text, const QString &path, QString *error);
};
