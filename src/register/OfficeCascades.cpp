#include "OfficeCascades.h"

#include "Global.h"
#include "ReadFailures.h"
#include "clsBranch.h"
#include "clsCenterMaster.h"
#include "clsTextBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

OfficeCascades::OfficeCascades(QWidget *window, ReadFailures &reads, std::function<clsBranch &()> record,
                               std::function<clsTextBox *(const QString &)> wrapper)
    : QObject(window), m_window(window), m_reads(reads), m_record(std::move(record)), m_wrapper(std::move(wrapper))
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
        DbError error;
        const bool found = m_record().GetBankCode(ucn.trimmed(), bank, branch, &ucn2, &error);
        if (!m_reads.note(QStringLiteral("txtBRNCH_BASE_BRNCH_ID"), error)) {
            // Nothing of the base office read before stays beside this UCN.
            box("txtBRNCH_BASE_BRNCH_ID")->clear();
            label("lblBRNCH_BASE_BRNCH_ID")->clear();
            label("lblUCN2_II")->clear();
        } else if (found) {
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
    // A group that cannot be read is not taken for none: the box keeps the
    // group it shows.
    DbError error;
    const QString derived = m_centre->GetPOP_RNG_GRP_CD(c, d, &error);
    m_reads.fill(group, derived, error);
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
    DbError error;
    const bool found = record.GetBankCode(ucn, bank, branch, &ucn2, &error);
    // The Part II of the office looked up before is not left beside a UCN
    // that could not be looked up.
    if (!m_reads.note(QStringLiteral("lblPRFM2_MRG_BRNCH_UCN_I"), error)) {
        label("lblPRFM2_MRG_BRNCH_UCN_II")->clear();
        return;
    }
    if (!found)
        return;
    box("txtBRNCH_MER_WITH_BK_CD")->setText(bank);
    m_reads.showName(label("lblBRNCH_MER_WITH_BK_CD"), 8, bank.trimmed());
    box("txtBRNCH_MER_WITH_BR_CD")->setText(branch);
    const QString name = record.GetBankNameFormUCN(ucn.trimmed(), &error);
    m_reads.fill(label("lblBRNCH_MER_WITH_BR_CD"), name, error);
    label("lblPRFM2_MRG_BRNCH_UCN_II")->setText(ucn2);
}
