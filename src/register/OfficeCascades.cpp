#include "OfficeCascades.h"

#include "Global.h"
#include "HelpLookup.h"
#include "clsBranch.h"
#include "clsCenterMaster.h"
#include "clsTextBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

OfficeCascades::OfficeCascades(QWidget *window, std::function<clsBranch &()> record,
                               std::function<clsTextBox *(const QString &)> wrapper)
    : QObject(window), m_window(window), m_record(std::move(record)), m_wrapper(std::move(wrapper))
{
    connect(box("txtBRNCH_ST_CD"), &QLineEdit::textChanged, this, [this](const QString &state) {
        if (!state.isEmpty())
            setFilter("txtBRNCH_DIST_CD", QStringLiteral("DIST_ST_CD='%1'").arg(Global::QuoteSql(state.trimmed())),
                      QString());
    });
    connect(box("txtBRNCH_DIST_CD"), &QLineEdit::textChanged, this, [this](const QString &district) {
        if (!district.isEmpty()) {
            const QString d = Global::QuoteSql(district.trimmed());
            setFilter("txtBRNCH_CNTR_CD", QStringLiteral("CNTR_DIST_CD='%1'").arg(d), district);
            setFilter("txtBRNCH_DEV_BLK_CD", QStringLiteral("DEV_BLK_DIST_CD='%1'").arg(d), district);
        }
        ShowUcnPart2();
    });
    connect(box("txtBRNCH_CNTR_CD"), &QLineEdit::textChanged, this, &OfficeCascades::ShowUcnPart2);
    connect(box("txtBRNCH_POP_RNG_GRP_CD"), &QLineEdit::textChanged, this, &OfficeCascades::ShowUcnPart2);
    connect(box("txtBRNCH_BASE_BRNCH_UCN"), &QLineEdit::textChanged, this, [this](const QString &ucn) {
        QString bank, branch, ucn2;
        if (m_record().GetBankCode(ucn.trimmed(), bank, branch, &ucn2)) {
            box("txtBRNCH_BASE_BRNCH_ID")->setText(branch);
            label("lblUCN2_II")->setText(ucn2);
        }
    });
    connect(box("txtBRNCH_MER_WITH_BK_CD"), &QLineEdit::textChanged, this, [this](const QString &bank) {
        if (!bank.isEmpty())
            setFilter("txtBRNCH_MER_WITH_BR_CD", QStringLiteral("BRNCH_BK_CD='%1'").arg(Global::QuoteSql(bank)),
                      bank.trimmed());
    });
    connect(box("txtBRNCH_MER_WITH_BR_CD"), &QLineEdit::textChanged, this, [this](const QString &office) {
        setMergerUcn(box("txtBRNCH_MER_WITH_BK_CD")->text().trimmed() + office.trimmed());
    });
}

OfficeCascades::~OfficeCascades() = default;

QLineEdit *OfficeCascades::box(const char *name) const
{
    return m_window->findChild<QLineEdit *>(QLatin1String(name));
}

QLabel *OfficeCascades::label(const char *name) const
{
    return m_window->findChild<QLabel *>(QLatin1String(name));
}

// A filter stays until the box that sets it holds another code.
void OfficeCascades::setFilter(const char *name, const QString &condition, const QString &argument) const
{
    clsTextBox *wrapper = m_wrapper(QLatin1String(name));
    if (!wrapper)
        return;
    wrapper->HelpCondition(condition);
    if (!argument.isNull())
        wrapper->HelpArgs(argument);
}

void OfficeCascades::ShowUcnPart2()
{
    const QString d = box("txtBRNCH_DIST_CD")->text().trimmed();
    const QString c = box("txtBRNCH_CNTR_CD")->text().trimmed();
    if (d.isEmpty() || c.isEmpty()) {
        label("lblUCN_II")->clear();
        return;
    }
    if (!m_centre)
        m_centre = std::make_unique<clsCenterMaster>();
    QLineEdit *group = box("txtBRNCH_POP_RNG_GRP_CD");
    group->setText(m_centre->GetPOP_RNG_GRP_CD(c, d));
    label("lblUCN_II")->setText(d + c + group->text().trimmed());
}

QString OfficeCascades::mergerUcn() const
{
    return label("lblPRFM2_MRG_BRNCH_UCN_I")->text();
}

void OfficeCascades::setMergerUcn(const QString &ucn)
{
    QLabel *caption = label("lblPRFM2_MRG_BRNCH_UCN_I");
    if (caption->text() == ucn)
        return;
    caption->setText(ucn);
    showMergedWithOffice();
}

void OfficeCascades::showMergedWithOffice()
{
    const QString ucn = mergerUcn();
    QString bank, branch, ucn2;
    clsBranch &record = m_record();
    if (!record.GetBankCode(ucn, bank, branch, &ucn2))
        return;
    box("txtBRNCH_MER_WITH_BK_CD")->setText(bank);
    label("lblBRNCH_MER_WITH_BK_CD")->setText(modNew::GetHelpDescription(8, bank.trimmed()));
    box("txtBRNCH_MER_WITH_BR_CD")->setText(branch);
    label("lblBRNCH_MER_WITH_BR_CD")->setText(record.GetBankNameFormUCN(ucn.trimmed()));
    label("lblPRFM2_MRG_BRNCH_UCN_II")->setText(ucn2);
}
