#include "frmNAIOMaster.h"
#include "ui_frmNAIOMaster.h"

#include "EscapeKey.h"
#include "FieldTable.h"
#include "ReturnWindow.h"
#include "Db.h"
#include "Global.h"
#include "OfficeCascades.h"
#include "RegisterForm.h"
#include "clsBranch.h"
#include "clsMaskEdBox.h"
#include "clsTextBox.h"
#include "clsPopRngGrpMaster.h"

#include <QCloseEvent>

namespace {

// The fields, in the order the window attaches their wrappers. Load orders:
// working status, merger frame, effective date, then the boxes as the load
// fills them (the two keys only when the window steps through the register),
// then the dates. Nothing is saved.
std::vector<FieldSpec> naioFields()
{
    constexpr auto Text = FieldWrapper::TextBox;
    constexpr auto Date = FieldWrapper::DateBox;
    constexpr int Upper = clsTextBox::UpperCase;
    return {
        {.control = "txtBank_Group_ID", .wrapper = Text, .textType = Upper, .image = "imgBank_Group_ID",
         .helpCode = 7, .nameBox = "lblBank_Group_ID", .property = "BK_GRP_CD", .loadOrder = 40},
        {.control = "txtBRNCH_BK_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_BK_CD", .helpCode = 8,
         .nameBox = "lblBRNCH_BK_CD", .property = "BRNCH_BK_CD", .loadOrder = 10},
        {.control = "txtBRNCH_TYPE", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_TYPE", .helpCode = 60,
         .nameBox = "lblBRNCH_TYPE", .property = "BRNCH_TYPE", .loadOrder = 23},
        {.control = "txtBRNCH_BASE_BRNCH_ID", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_BASE_BRNCH_ID",
         .helpCode = 20, .nameBox = "lblBRNCH_BASE_BRNCH_ID"},
        {.control = "txtBRNCH_BRNCH_NO", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_BRNCH_NO",
         .helpCode = 20, .isKey = true, .property = "BRNCH_BRNCH_NO", .loadOrder = 11},
        {.control = "txtBRNCH_NAME", .wrapper = Text, .textType = Upper, .property = "BRNCH_NAME", .loadOrder = 24},
        {.control = "txtBRNCH_WRK_STAT_IND", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_WRK_STAT_IND",
         .helpCode = 57, .helpCondition = QStringLiteral("code not in ('5','6')"), .nameBox = "lblBRNCH_WRK_STAT_IND",
         .property = "BRNCH_WRK_STAT_IND", .loadOrder = 1},
        {.control = "txtBRNCH_ZEV_REF_NO", .wrapper = Text, .textType = Upper, .property = "BRNCH_ZEV_REF_NO",
         .loadOrder = 25},
        {.control = "txtBRNCH_LICENSE_NO", .wrapper = Text, .textType = Upper, .property = "BRNCH_LICENSE_NO",
         .loadOrder = 26},
        {.control = "txtBRNCH_ADDR", .wrapper = Text, .textType = Upper, .property = "BRNCH_ADDR", .loadOrder = 27},
        {.control = "txtBRNCH_ADDR1", .wrapper = Text, .textType = Upper, .property = "BRNCH_ADDR1", .loadOrder = 28},
        {.control = "txtBRNCH_POST_OFF", .wrapper = Text, .textType = Upper, .property = "BRNCH_POST_OFF",
         .loadOrder = 22},
        {.control = "txtBRNCH_PIN", .wrapper = Text, .textType = Upper, .property = "BRNCH_PIN", .loadOrder = 21},
        {.control = "txtBRNCH_ADDR2", .wrapper = Text, .textType = Upper, .property = "BRNCH_ADDR2", .loadOrder = 29},
        {.control = "txtBRNCH_ST_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_ST_CD", .helpCode = 2,
         .nameBox = "lblBRNCH_ST_CD", .property = "BRNCH_ST_CD", .loadOrder = 30},
        {.control = "txtBRNCH_DIST_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_DIST_CD",
         .helpCode = 3, .nameBox = "lblBRNCH_DIST_CD", .property = "BRNCH_DIST_CD", .loadOrder = 31},
        {.control = "txtBRNCH_DEV_BLK_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_DEV_BLK_CD",
         .helpCode = 4, .nameBox = "lblBRNCH_DEV_BLK_CD", .property = "BRNCH_DEV_BLK_CD", .loadOrder = 32},
        {.control = "txtBRNCH_CNTR_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_CNTR_CD",
         .helpCode = 15, .nameBox = "lblBRNCH_CNTR_CD", .property = "BRNCH_CNTR_CD", .loadOrder = 33},
        {.control = "txtBRNCH_BUS_STAT_TYPE", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_BUS_STAT_TYPE",
         .helpCode = 71, .nameBox = "lblBRNCH_BUS_STAT_TYPE", .property = "BRNCH_BUS_STAT_TYPE", .loadOrder = 35},
        {.control = "txtBRNCH_BUS_STAT", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_BUS_STAT",
         .helpCode = 61, .nameBox = "lblBRNCH_BUS_STAT", .property = "BRNCH_BUS_STAT", .loadOrder = 36},
        {.control = "txtBRNCH_CLS_REASON", .wrapper = Text, .textType = Upper, .property = "BRNCH_CLS_REASON",
         .loadOrder = 38},
        {.control = "txtBRNCH_MER_WITH_BK_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_MER_WITH_BK_CD",
         .helpCode = 8, .nameBox = "lblBRNCH_MER_WITH_BK_CD", .property = "BRNCH_MER_WITH_BK_CD", .loadOrder = 2},
        {.control = "txtBRNCH_MER_WITH_BR_CD", .wrapper = Text, .textType = Upper, .image = "imgBRNCH_MER_WITH_BR_CD",
         .helpCode = 20, .nameBox = "lblBRNCH_MER_WITH_BR_CD", .property = "BRNCH_MER_WITH_BR_CD", .loadOrder = 3},
        {.control = "txtBRNCH_RMK", .wrapper = Text, .textType = Upper, .property = "BRNCH_RMK", .loadOrder = 39},
        {.control = "txtBRNCH_CLS_RMK", .wrapper = Text, .textType = Upper, .property = "BRNCH_CLS_RMK",
         .loadOrder = 20},
        {.control = "dtpBRNCH_ZEV_REF_DT", .wrapper = Date, .property = "BRNCH_ZEV_REF_DT", .value = FieldValue::Date,
         .loadOrder = 50},
        {.control = "dtpBRNCH_DT_OF_BRNCH_OPN", .wrapper = Date, .property = "BRNCH_DT_OF_BRNCH_OPN",
         .value = FieldValue::Date, .loadOrder = 52},
        {.control = "dtpBRNCH_LICENSE_DT", .wrapper = Date, .property = "BRNCH_LICENSE_DT", .value = FieldValue::Date,
         .loadOrder = 51},
        {.control = "dtpBRNCH_DT_REVAL", .wrapper = Date, .property = "BRNCH_DT_REVAL", .value = FieldValue::Date,
         .loadOrder = 55},
        {.control = "dtpBRNCH_DT_OF_BRNCH_CLS", .wrapper = Date, .property = "BRNCH_DT_OF_BRNCH_CLS",
         .value = FieldValue::Date, .loadOrder = 53},
        {.control = "dtpBRNCH_LIC_SRND_DT", .wrapper = Date, .property = "BRNCH_LIC_SRND_DT",
         .value = FieldValue::Date, .loadOrder = 54},
        {.control = "dtpStart_Date", .wrapper = Date, .property = "UpdatedDateTime", .value = FieldValue::Date,
         .loadOrder = 4},
        {.control = "txtBRNCH_POP_RNG_GRP_CD", .property = "BRNCH_POP_RNG_GRP_CD", .loadOrder = 34},
        {.control = "txtBRNCH_BASE_BRNCH_UCN", .property = "BRNCH_BASE_BRNCH_UCN", .loadOrder = 37},
    };
}

// Load orders: the keys, which only a step through the register fills.
constexpr int kFirstKey = 10;
constexpr int kLastKey = 11;
constexpr int kAfterKeys = 20;

// What a new record empties, in this order (the bank group first: emptying
// it also lifts the bank code's filter).
const char *const kEmptied[] = {
    "txtBank_Group_ID", "txtBRNCH_BK_CD", "txtBRNCH_TYPE", "txtBRNCH_BASE_BRNCH_ID", "txtBRNCH_BASE_BRNCH_UCN",
    "txtBRNCH_BRNCH_NO", "txtBRNCH_NAME", "txtBRNCH_WRK_STAT_IND", "txtBRNCH_ZEV_REF_NO", "txtBRNCH_LICENSE_NO",
    "txtBRNCH_ADDR", "txtBRNCH_ADDR1", "txtBRNCH_POST_OFF", "txtBRNCH_PIN", "txtBRNCH_ADDR2", "txtBRNCH_ST_CD",
    "txtBRNCH_DIST_CD", "txtBRNCH_DEV_BLK_CD", "txtBRNCH_CNTR_CD", "txtBRNCH_POP_RNG_GRP_CD",
    "txtBRNCH_BUS_STAT_TYPE", "txtBRNCH_BUS_STAT", "txtBRNCH_CLS_REASON", "txtBRNCH_MER_WITH_BK_CD",
    "txtBRNCH_MER_WITH_BR_CD", "txtBRNCH_RMK", "txtBRNCH_CLS_RMK",
    "lblBank_Group_ID", "lblBRNCH_BK_CD", "lblBRNCH_TYPE", "lblBRNCH_BASE_BRNCH_ID", "lblBRNCH_WRK_STAT_IND",
    "lblBRNCH_ST_CD", "lblBRNCH_DIST_CD", "lblBRNCH_DEV_BLK_CD", "lblBRNCH_CNTR_CD", "lblBRNCH_POP_RNG_GRP_CD",
    "lblBRNCH_BUS_STAT_TYPE", "lblBRNCH_BUS_STAT", "lblBRNCH_CLS_REASON", "lblBRNCH_MER_WITH_BK_CD",
    "lblBRNCH_MER_WITH_BR_CD", "lblUCN_I", "lblUCN_II", "lblUCN2_II", "lblPRFM2_MRG_BRNCH_UCN_I",
    "lblPRFM2_MRG_BRNCH_UCN_II",
};

const char *const kDates[] = {"dtpBRNCH_ZEV_REF_DT",      "dtpBRNCH_DT_OF_BRNCH_OPN", "dtpBRNCH_LICENSE_DT",
                              "dtpBRNCH_DT_REVAL",        "dtpBRNCH_DT_OF_BRNCH_CLS", "dtpBRNCH_LIC_SRND_DT"};

} // namespace

frmNAIOMaster::frmNAIOMaster(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmNAIOMaster>()),
      m_fields(std::make_unique<FieldTable>(this, naioFields()))
{
    ui->setupUi(this);
    ui->SSTab1->setCurrentIndex(2);
    RegisterForm::showPictures(this);
    QPalette tip = ui->txtBRNCH_BASE_BRNCH_UCN->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    ui->txtBRNCH_BASE_BRNCH_UCN->setPalette(tip);
    // The address frame's caption is underlined, its controls are not.
    for (QWidget *w : ui->fraAddress->findChildren<QWidget *>()) {
        QFont f = w->font();
        f.setUnderline(false);
        w->setFont(f);
    }
    connectReactions();
    NewRecord();
    m_fields->attach();
    m_fields->dateBox("dtpStart_Date")->AllowLaterThanToday(true);
    EscapeKey::closes(this);
}

frmNAIOMaster::~frmNAIOMaster() = default;

clsBranch &frmNAIOMaster::record()
{
    if (!m_record)
        m_record = std::make_unique<clsBranch>();
    return *m_record;
}

clsTextBox *frmNAIOMaster::wrapper(const char *box) const
{
    return m_fields->textBox(box);
}

void frmNAIOMaster::connectReactions()
{
    m_cascades = new OfficeCascades(
        this, m_reads, [this]() -> clsBranch & { return record(); },
        [this](const QString &name) { return wrapper(name.toLatin1().constData()); });

    connect(ui->txtBank_Group_ID, &QLineEdit::textChanged, this, &frmNAIOMaster::bankGroupChanged);
    auto showUcnI = [this] {
        ui->lblUCN_I->setText(ui->txtBRNCH_BK_CD->text().trimmed() + ui->txtBRNCH_BRNCH_NO->text().trimmed());
    };
    connect(ui->txtBRNCH_BK_CD, &QLineEdit::textChanged, this, [this, showUcnI](const QString &bank) {
        if (!bank.isEmpty()) {
            const QString quoted = Global::QuoteSql(bank);
            setFilter("txtBRNCH_BASE_BRNCH_ID", QStringLiteral("BRNCH_BK_CD='%1'").arg(quoted), bank.trimmed());
            setFilter("txtBRNCH_BRNCH_NO", QStringLiteral("BRNCH_BK_CD='%1' AND BRNCH_TYPE='01'").arg(quoted),
                      bank.trimmed());
        }
        showUcnI();
    });
    connect(ui->txtBRNCH_BRNCH_NO, &QLineEdit::textChanged, this, showUcnI);
    connect(ui->txtBRNCH_BASE_BRNCH_ID, &QLineEdit::textChanged, this, [this](const QString &base) {
        const QString bank = ui->txtBRNCH_BK_CD->text();
        if (base.isEmpty() || bank.isEmpty())
            return;
        setFilter("txtBRNCH_BRNCH_NO",
                  QStringLiteral("BRNCH_BK_CD='%1' AND BRNCH_TYPE='01' and BRNCH_BASE_BRNCH_UCN='%2'")
                      .arg(Global::QuoteSql(bank), Global::QuoteSql(bank.trimmed() + base.trimmed())),
                  bank.trimmed());
        m_reads.showName(ui->lblBRNCH_BASE_BRNCH_ID, 20, base);
    });
    connect(ui->SSTab1, &QTabWidget::currentChanged, this, &frmNAIOMaster::tabSelected);
    ReturnWindow::makeExclusive(ui->chkBRNCH_BKD_UNBKD_1, ui->chkBRNCH_BKD_UNBKD_0);
}

void frmNAIOMaster::setFilter(const char *box, const QString &condition, const QString &argument) const
{
    if (clsTextBox *w = wrapper(box)) {
        w->HelpCondition(condition);
        w->HelpArgs(argument);
    }
}

// An empty bank group lifts the bank code's filter.
void frmNAIOMaster::bankGroupChanged()
{
    const QString group = ui->txtBank_Group_ID->text();
    if (clsTextBox *bank = wrapper("txtBRNCH_BK_CD"))
        bank->HelpCondition(group.trimmed().isEmpty() ? QString()
                                                      : QStringLiteral("BK_GRP_CD='%1'").arg(Global::QuoteSql(group)));
}

void frmNAIOMaster::tabSelected(int index)
{
    if (index == 0)
        ui->txtBRNCH_ADDR->setFocus();
    else if (index == 1)
        ui->txtBRNCH_BUS_STAT_TYPE->setFocus();
}

void frmNAIOMaster::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        ReturnWindow::placeTopLeft(this);
    }
}

void frmNAIOMaster::closeEvent(QCloseEvent *event)
{
    ReturnWindow::confirmClose(event, m_isDirty);
}

void frmNAIOMaster::NewRecord()
{
    RegisterForm::setBackground(this, ui->fraLicense, RegisterForm::kNormalColour, true);
    m_fields->setText("dtpStart_Date", clsMaskEdBox::kEmptyDate);
    for (const char *name : kEmptied)
        m_fields->setText(name, QString());
    ui->chkBRNCH_BKD_UNBKD_0->setChecked(false);
    ui->chkBRNCH_BKD_UNBKD_1->setChecked(false);
    for (const char *date : kDates)
        m_fields->setText(date, clsMaskEdBox::kEmptyDate);
}

void frmNAIOMaster::Pro_GetData()
{
    clsBranch &r = record();
    // The office of the typed bank under the typed number.
    r.setValue(QStringLiteral("BRNCH_BK_CD"), ui->txtBRNCH_BK_CD->text());
    r.setValue(QStringLiteral("BRNCH_NO"), ui->txtBRNCH_BRNCH_NO->text());
    showOffice(false);
}

void frmNAIOMaster::Pro_GetDataQ()
{
    // The office at the cursor, loaded by its bank code and number.
    clsBranch &r = record();
    DbError error;
    const QString bank = r.Get_BK_CODE(cursor(), &error);
    const QString number = error.isError() ? QString() : r.Get_BRNCH_NO(cursor(), &error);
    if (error.isError()) {
        error.reportRead();
        return;
    }
    if (bank.isEmpty() && number.isEmpty())
        return;
    r.setValue(QStringLiteral("BRNCH_BK_CD"), bank);
    r.setValue(QStringLiteral("BRNCH_NO"), number);
    showOffice(true);
}

// Fills the window from the office record, each change running its reaction
// at once. Stepping through the register fills the two keys as well.
void frmNAIOMaster::showOffice(bool stepped)
{
    clsBranch &r = record();
    // Everything is read anew, and a read that fails is told once, at the end.
    m_reads.clear();
    const ReadFailures::Hold hold(m_reads);
    m_reads.note(QStringLiteral("txtBRNCH_BRNCH_NO"), r.loadFailed() ? r.lastError() : DbError());
    const RecordAccess access = RecordAccess::of(r);
    m_fields->load(access, 1, 1);
    RegisterForm::setBackground(this, ui->fraLicense, RegisterForm::colourOfStatus(ui->txtBRNCH_WRK_STAT_IND->text()), stepped);
    m_fields->load(access, 2, kFirstKey - 1);
    m_fields->load(access, stepped ? kFirstKey : kAfterKeys);

    const bool banked = r.value(QStringLiteral("BRNCH_BKD_UNBKD")).toString() == QLatin1String("1");
    ui->chkBRNCH_BKD_UNBKD_1->setChecked(!r.IsNew() && banked);
    ui->chkBRNCH_BKD_UNBKD_0->setChecked(!r.IsNew() && !banked);
    const QString number = ui->txtBRNCH_BRNCH_NO->text().trimmed();
    if (!number.isEmpty())
        ui->txtBRNCH_BASE_BRNCH_ID->setText(number.left(qMax(0, number.size() - 2)));
    ShowDescriptions();
}

void frmNAIOMaster::ShowDescriptions()
{
    // A name that cannot be read leaves its box as it was (see ReadFailures).
    ReadFailures &names = m_reads;
    const QString bank = ui->txtBRNCH_BK_CD->text().trimmed();
    names.showName(ui->lblBRNCH_BASE_BRNCH_ID, 20, ui->txtBRNCH_BASE_BRNCH_ID->text(), bank);
    names.showName(ui->lblBRNCH_BK_CD, 8, ui->txtBRNCH_BK_CD->text());
    names.showName(ui->lblBRNCH_CNTR_CD, 15, ui->txtBRNCH_CNTR_CD->text().trimmed(), ui->txtBRNCH_DIST_CD->text().trimmed());
    names.showName(ui->lblBRNCH_ST_CD, 2, ui->txtBRNCH_ST_CD->text());
    names.showName(ui->lblBRNCH_DIST_CD, 3, ui->txtBRNCH_DIST_CD->text());
    names.showName(ui->lblBRNCH_DEV_BLK_CD, 4, ui->txtBRNCH_DEV_BLK_CD->text());
    names.showCodeText(ui->lblBRNCH_BUS_STAT, "51", ui->txtBRNCH_BUS_STAT);
    names.showCodeText(ui->lblBRNCH_WRK_STAT_IND, "2", ui->txtBRNCH_WRK_STAT_IND);
    names.showCodeText(ui->lblBRNCH_CLS_REASON, "2", ui->txtBRNCH_CLS_REASON);
    names.showName(ui->lblBRNCH_MER_WITH_BK_CD, 8, ui->txtBRNCH_MER_WITH_BK_CD->text().trimmed());
    // The absorbing office is the one its bank code and number name together.
    DbError error;
    const QString absorbing = record().GetBankNameFormUCN(m_cascades->mergerUcn(), &error);
    names.fill(ui->lblBRNCH_MER_WITH_BR_CD, absorbing, error);
    // A group box that holds no number reads as group 0; a band that cannot
    // be read names no population group.
    clsPopRngGrpMaster group;
    group.setPOP_RNG_GRP_CD(static_cast<int>(Db::val(ui->txtBRNCH_POP_RNG_GRP_CD->text())));
    if (names.note(QStringLiteral("lblBRNCH_POP_RNG_GRP_CD"), group.loadError()))
        names.showName(ui->lblBRNCH_POP_RNG_GRP_CD, 58, QString::number(group.POP_RNG_GRP_POP_GRP_CD()));
    names.showName(ui->lblBank_Group_ID, 7, ui->txtBank_Group_ID->text());
    // The office's kind and NAIO kind are named with the office.
    names.showCodeText(ui->lblBRNCH_TYPE, "50", ui->txtBRNCH_TYPE);
    names.showCodeText(ui->lblBRNCH_BUS_STAT_TYPE, "70", ui->txtBRNCH_BUS_STAT_TYPE);
}

void frmNAIOMaster::goTo(int id)
{
    ui->txtBRNCH_ID->setText(QString::number(id));
    Pro_GetDataQ();
}

int frmNAIOMaster::cursor() const
{
    return static_cast<int>(Db::val(ui->txtBRNCH_ID->text()));
}

void frmNAIOMaster::FirstRecord()
{
    if (const int id = record().GetFirstCode())
        goTo(id);
}

void frmNAIOMaster::LastRecord()
{
    if (const int id = record().GetLastCode())
        goTo(id);
}

void frmNAIOMaster::NextRecord()
{
    if (const int id = record().GetNextCode(cursor()))
        goTo(id);
    else
        ReturnWindow::tell(QStringLiteral("You are on Last Record"));
}

void frmNAIOMaster::PreviousRecord()
{
    if (const int id = record().GetPreviousCode(cursor()))
        goTo(id);
    else
        ReturnWindow::tell(QStringLiteral("You are on First Record"));
}
