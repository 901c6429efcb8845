#include "frmBK.h"
#include "ui_frmBK.h"

#include "ConfigIni.h"
#include "DataSourceRegistry.h"
#include "Global.h"
#include "Installation.h"
#include "KeyboardRules.h"
#include "Prompt.h"
#include "modNew.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {

struct BankKind {
    const char *name;
    int codeLength;
    bool commercial; // the public/other and RRB options apply
};

// The kinds in the order of the list; the item data is the position.
const BankKind kKinds[] = {
    {"Commercial Banks", 3, true},
    {"Co-operative Banks", 5, false},
    {"Financial Institutions", 5, false},
};

constexpr int kCodeLengthUnchosen = 5;

} // namespace

frmBK::frmBK(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmBK>())
{
    ui->setupUi(this);
    KeyboardRules::ownDialog(this);
    for (int i = 0; i < int(std::size(kKinds)); ++i)
        ui->cmbBank_Type->addItem(QString::fromLatin1(kKinds[i].name), i);
    ui->cmbBank_Type->setCurrentIndex(-1);

    m_bankCode.TextBoxCtl(ui->txtBankCode);
    m_bankCode.TextType(clsTextBox::Digits);
    ui->txtBankCode->setMaxLength(kCodeLengthUnchosen);

    // Two groups of options: "RRB" is a group of its own, so once chosen it
    // stays chosen and choosing it leaves the public/other choice alone.
    auto *sector = new QButtonGroup(this);
    sector->addButton(ui->oGPublic);
    sector->addButton(ui->oGPrivate);
    auto *rrb = new QButtonGroup(this);
    rrb->addButton(ui->oGRRBs);
    ui->Frame1->hide();
    ui->oGRRBs->hide();

    connect(ui->cmbBank_Type, &QComboBox::activated, this, &frmBK::cmbBank_Type_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmBK::cmdSave_Click);

    RegisterDataSources();
}

frmBK::~frmBK() = default;

void frmBK::Run()
{
    frmBK window;
    Prompt::execModal(&window);
}

// The data sources lead to the database files of the program folder; a new
// installation gets its files here. A registered data source is never changed.
void frmBK::RegisterDataSources()
{
    const QString folder = modNew::ProgramFolder();
    TellRegisteredElsewhere(folder);
    if (DataSourceRegistry::isRegistered(kConnMain) && DataSourceRegistry::isRegistered(kConnMaster))
        return;
    QString error;
    if (!Installation::createDatabases(folder, &error)) {
        qWarning("%s", qPrintable(error));
        Prompt::show(QStringLiteral("Database file doesn't exist!"), Global::AppTitle(), Prompt::Icon::Critical);
        return;
    }
    if (!Installation::registerDataSources(folder, &error))
        Prompt::show(error, Global::AppTitle(), Prompt::Icon::Critical);
}

// A data source registered before for the databases of another folder (an
// installation made earlier) stays as it is, and the program will work on
// those databases: the administrator is told so, before the login.
void frmBK::TellRegisteredElsewhere(const QString &folder)
{
    const auto samePath = [](const QString &a, const QString &b) {
        const QFileInfo x(a), y(b);
        const QString px = x.exists() ? x.canonicalFilePath() : QDir::cleanPath(x.absoluteFilePath());
        const QString py = y.exists() ? y.canonicalFilePath() : QDir::cleanPath(y.absoluteFilePath());
        return px == py;
    };
    QStringList names, folders;
    const std::pair<QString, QString> ours[] = {{kConnMain, Installation::mainDatabaseFile(folder)},
                                                {kConnMaster, Installation::masterDatabaseFile(folder)}};
    for (const auto &[dsn, file] : ours) {
        const QString registered = DataSourceRegistry::databaseFile(dsn);
        if (registered.isEmpty() || samePath(registered, file))
            continue;
        names << QLatin1Char('"') + dsn + QLatin1Char('"');
        const QString other = QDir::toNativeSeparators(QFileInfo(registered).absolutePath());
        if (!folders.contains(other))
            folders << other;
    }
    if (names.isEmpty())
        return;
    const bool both = names.size() > 1;
    Prompt::show(QStringLiteral("The data source%1 %2 %3 registered for the databases in %4, not for those of this "
                                "program folder, %5. The program will work on the databases in %4; the "
                                "registration%1 %3 left as %6.")
                     .arg(both ? QStringLiteral("s") : QString(), names.join(QStringLiteral(" and ")),
                          both ? QStringLiteral("are") : QStringLiteral("is"), folders.join(QStringLiteral(" and ")),
                          QDir::toNativeSeparators(folder), both ? QStringLiteral("they are") : QStringLiteral("it is")),
                 Global::AppTitle(), Prompt::Icon::Information);
}

int frmBK::bankKind() const
{
    return ui->cmbBank_Type->currentIndex() < 0 ? -1 : ui->cmbBank_Type->currentData().toInt();
}

void frmBK::cmbBank_Type_Click(int index)
{
    ui->txtBankCode->clear();
    const int kind = ui->cmbBank_Type->itemData(index).toInt();
    if (kind < 0 || kind >= int(std::size(kKinds)))
        return;
    ui->txtBankCode->setMaxLength(kKinds[kind].codeLength);
    // Hiding the options keeps their values.
    const bool commercial = kKinds[kind].commercial;
    ui->Frame1->setVisible(commercial);
    ui->oGPublic->setVisible(commercial);
    ui->oGPrivate->setVisible(commercial);
    ui->oGRRBs->setVisible(commercial);
}

bool frmBK::ValidateFields()
{
    const int kind = bankKind();
    const bool commercial = kind >= 0 && kKinds[kind].commercial;
    struct Check {
        std::function<bool()> fails;
        const char *message;
        QWidget *focus;
    };
    // The public/other and RRB options belong to commercial banks only; for
    // the other kinds they are hidden and not written.
    const Check checks[] = {
        {[&] { return kind < 0; }, "Select Bank Type", ui->cmbBank_Type},
        {[&] { return ui->txtBankCode->text().trimmed().isEmpty(); }, "Enter Bank Code ", ui->txtBankCode},
        {[&] { return ui->txtBankName->text().trimmed().isEmpty(); }, "Enter Bank Name", ui->txtBankName},
        {[&] { return commercial && ui->oGRRBs->isChecked() && ui->oGPublic->isChecked(); },
         " You cannot Select Public Sector Bank As RRB", ui->oGPrivate},
        {[&] { return commercial && !ui->oGPublic->isChecked() && !ui->oGPrivate->isChecked(); },
         "Select Public or Private type", ui->oGPrivate},
    };
    for (const Check &check : checks) {
        if (check.fails()) {
            Prompt::show(QString::fromLatin1(check.message), Global::AppTitle(), Prompt::Icon::None);
            check.focus->setFocus();
            return false;
        }
    }
    return true;
}

void frmBK::cmdSave_Click()
{
    if (!ValidateFields())
        return;
    const int kind = bankKind();
    const bool commercial = kKinds[kind].commercial;
    const QString bankType = QString::number(kind);
    const QString bankId = ui->txtBankCode->text();
    const QString bankName = ui->txtBankName->text();
    const QString isPublic = (commercial && ui->oGPublic->isChecked()) ? QStringLiteral("1") : QStringLiteral("0");
    const QString rrb = (commercial && ui->oGRRBs->isChecked()) ? QStringLiteral("True") : QStringLiteral("False");

    QString error;
    const bool written = ConfigIni(modNew::ConfigFile())
                             .writeKeys(QStringLiteral("INSTALL"), {{QStringLiteral("BANKTYPE"), bankType},
                                                                    {QStringLiteral("BANKID"), bankId},
                                                                    {QStringLiteral("BANKNAME"), bankName},
                                                                    {QStringLiteral("ISPUBLIC"), isPublic},
                                                                    {QStringLiteral("RRB"), rrb}},
                                        &error);
    if (!written) {
        Prompt::show(QStringLiteral("The bank could not be saved in %1:\n%2").arg(modNew::ConfigFile(), error),
                     Global::AppTitle(), Prompt::Icon::Critical);
        return;
    }
    gBankType = bankType;
    gBankID = bankId;
    gBankName = bankName;
    gIsPublic = isPublic;
    gRRB = rrb;
    accept();
}
