#include "PeriodReportWindow.h"
#include "ui_PeriodReportWindow.h"

#include "Global.h"
#include "GlobalUi.h"
#include "ReportFileName.h"
#include "ReturnWindow.h"
#include "frmGrid.h"

#include <QEvent>
#include <QMouseEvent>

// What sets one period window apart from the others.
struct PeriodReportWindow::Kind {
    int report;
    const char *name;
    const char *caption;
    bool heading;              // "Report based on Opening Date ..." above the dates
    const char *fromCaption;
    const char *toCaption;
    const char *population;    // caption of the population box; none when nullptr
    const char *image;         // the date picture
    int lookup;                // the first days it lists
    const char *layoutFile;
    // The report's own title, made from the period; nullptr: the stored title.
    const char *title;
    // What the report is, in the name proposed for its file (with the period).
    const char *fileName;
};

const PeriodReportWindow::Kind &PeriodReportWindow::kindOf(int report)
{
    static const Kind kKinds[] = {
        {1, "rptDataEntry1", "Report 1. ST - WISE NO. OF BR/OFF/NAIO OPENED DURING A PERIOD", true,
         "Opening Date From :", "To :", nullptr, "imgPRFM1_ID", 106, "rptData1.rpt",
         "State-wise number of Branches/Offices/NAIOs opened during %1 to %2 (Number of Proforma - I submitted to ZEV)",
         "State-wise openings"},
        {2, "rptDataEntry2", "Report 2. ST - WISE NO. OF BR/OFF/NAIO CLOSED DURING A PERIOD", false, "From Date :",
         "To Date :", "Population Code :", "Image1", 107, "rptData2.rpt",
         "State and Population Group-wise number of Branches/Offices/NAIOs closed/merged/converted during %1 to %2 "
         "(Number of Proforma - II submitted to ZEV : changes in Part - B only)",
         "State-wise closures"},
        {3, "rptDataEntry3", "Report 3. ST - WISE NO. OF BR/OFF/NAIO: STATUS CHANGED DURING A PERIOD", false,
         "From Date :", "To Date :", "Population Group :", "Image1", 107, "rptData3.rpt",
         "State and Population Group-wise number of Branches/Offices/NAIOs for which status etc. has been changed "
         "(other than closure/merger/conversion) during %1 to %2 (Number of Proforma - II submitted to ZEV : changes "
         "in Part - A only)",
         "State-wise status changes"},
        {4, "rptDataEntry4", "Report 4.TEXT FORMAT OF LIST OF BR/OFF/NAIO OPENED DURING A PERIOD", false,
         "From Date :", "To Date :", nullptr, "Image1", 106, "rptDatapROFI.rpt", nullptr,
         "List of openings"},
        {5, "rptDataEntry5", "Report 5.TEXT FORMAT OF LIST OF BR/OFF/NAIO CLOSED DURING A PERIOD", false,
         "From Date :", "To Date :", nullptr, "Image1", 107, "rptDatapROF2.rpt", nullptr,
         "List of closures"},
    };
    return kKinds[std::clamp(report, 1, 5) - 1];
}

PeriodReportWindow::PeriodReportWindow(int report, QWidget *parent)
    : ReportWindow(parent), m_kind(kindOf(report)), ui(std::make_unique<Ui::PeriodReportWindow>())
{
    ui->setupUi(this);
    setObjectName(QLatin1String(m_kind.name));
    setWindowTitle(QLatin1String(m_kind.caption));
    ui->lblFrom_DATE->setText(QLatin1String(m_kind.fromCaption));
    ui->lblTo_date->setText(QLatin1String(m_kind.toCaption));
    ui->rowHeading->setVisible(m_kind.heading);
    ui->rowPopulation->setVisible(m_kind.population != nullptr);
    if (m_kind.population)
        ui->lblPopulation->setText(QLatin1String(m_kind.population));
    m_dateImage = ui->Image1;
    m_dateImage->setObjectName(QLatin1String(m_kind.image));
    ReturnWindow::showLookupPictures({ui->Image1, ui->imgPRFM2_N_ST_CD});
    m_dateImage->installEventFilter(this);
    arrangeRows();

    m_stateCode.TextBoxCtl(ui->txtPRFM2_N_ST_CD);
    m_stateCode.TextType(clsTextBox::Digits);
    m_stateCode.ImageCtl(ui->imgPRFM2_N_ST_CD);
    m_stateCode.HelpCode(2);
    m_stateCode.LabelTextCtl(ui->lblPRFM2_N_ST_CD);
    m_stateName.TextBoxCtl(ui->lblPRFM2_N_ST_CD);
    m_stateName.TextType(clsTextBox::UpperCase);
    if (m_kind.population) {
        m_population.TextBoxCtl(ui->TXTPOP);
        m_population.TextType(clsTextBox::UpperCase);
    }
    m_from.MaskEdBoxCtl(ui->dtpFrom_DATE);
    m_to.MaskEdBoxCtl(ui->dtpTo_date);

    connectReportButton(ui->cmdReport);
}

PeriodReportWindow::~PeriodReportWindow() = default;

void PeriodReportWindow::arrangeRows()
{
    // The rows the window has, one under the other, then the rule and the
    // button; the window is as high as they need, and as wide as its title
    // needs, the rule across it and the button at its right.
    const int wide = std::max(width(), Global::CaptionWidth(this));
    const int margin = width() - ui->cmdReport->geometry().right() - 1;
    int top = 8;
    for (QWidget *row : {ui->rowHeading, ui->rowDates, ui->rowState, ui->rowPopulation}) {
        if (row->isHidden())
            continue;
        row->setGeometry(0, top, wide, row->height());
        top += row->height();
    }
    ui->Frame2->setGeometry(0, top + 6, wide, ui->Frame2->height());
    ui->cmdReport->move(wide - margin - ui->cmdReport->width(), top + 14);
    setFixedSize(wide, ui->cmdReport->geometry().bottom() + 9);
}

bool PeriodReportWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dateImage && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Image1_Click();
        return true;
    }
    return ReportWindow::eventFilter(watched, event);
}

void PeriodReportWindow::Image1_Click()
{
    frmGrid &grid = frmGrid::shared();
    grid.conGrid = gConnMaster();
    grid.WhereStatement.clear();
    grid.searchString.clear();
    grid.ShowHelp(m_kind.lookup);
    // Only a day the date box can hold goes into it.
    const QDate day = Global::ParseDate(grid.ReturnedValue.toString().trimmed());
    if (day.isValid())
        clsMaskEdBox::SetDate(ui->dtpFrom_DATE, day);
}

bool PeriodReportWindow::CheckCriteria()
{
    return CheckPeriod(ui->dtpFrom_DATE, ui->dtpTo_date, &m_first, &m_last);
}

bool PeriodReportWindow::Prepare(Handoff &handoff)
{
    handoff.layoutFile = QLatin1String(m_kind.layoutFile);
    clsPeriodReport::Filters filters;
    filters.stateCode = ui->txtPRFM2_N_ST_CD->text();
    filters.stateName = ui->lblPRFM2_N_ST_CD->text();
    if (m_kind.population)
        filters.population = ui->TXTPOP->text();
    DbError error;
    if (!clsPeriodReport(m_kind.report).Rows(m_first, m_last, filters, handoff.rows, &error)) {
        tellFailure(QStringLiteral("The returns could not be read."), error.message());
        return false;
    }
    handoff.fileName = fileName(filters);
    if (m_kind.title)
        handoff.title = QString::fromLatin1(m_kind.title).arg(Global::FormatDate(m_first), Global::FormatDate(m_last));
    if (m_kind.report == 1)
        handoff.parameters = {{QStringLiteral("{?FromDate}"), QString()},
                              {QStringLiteral("{?ToDate}"), QString()},
                              {QStringLiteral("{?st}"), ui->lblPRFM2_N_ST_CD->text()},
                              {QStringLiteral("{?flag}"), QString()}};
    // A listing's title names the month it is made in, not its period: the
    // listing prints its period, and the state it is limited to.
    if (m_kind.report >= 4) {
        QString state = filters.stateName.trimmed();
        if (state.isEmpty() && m_kind.report == 4)
            state = filters.stateCode.trimmed();
        handoff.parameters = {{QStringLiteral("{?FromDate}"), Global::FormatDate(m_first)},
                              {QStringLiteral("{?ToDate}"), Global::FormatDate(m_last)},
                              {QStringLiteral("{?st}"), state}};
    }
    return true;
}

QString PeriodReportWindow::fileName(const clsPeriodReport::Filters &filters) const
{
    // The filters that enter the report's query: the population group, and
    // the state by its name (or, where its code is compared too, by the code
    // when no name is given). The state goes last: a long name is what the
    // name cuts short.
    QList<ReportFileName::Filter> tail{{QStringLiteral("population group"), filters.population}};
    const QString name = filters.stateName.trimmed();
    if (!name.isEmpty() || (m_kind.report != 1 && m_kind.report != 4))
        tail.append({QStringLiteral("in"), name});
    else
        tail.append({QStringLiteral("in state"), filters.stateCode});
    return ReportFileName::Make(QLatin1String(m_kind.fileName) + QLatin1Char(' ') + ReportFileName::Period(m_first, m_last),
                                tail);
}
