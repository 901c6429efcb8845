#pragma once

#include "ReportWindow.h"
#include "clsTextBox.h"

#include <memory>

namespace Ui {
class ProformaPrintWindow;
}

// The windows that print saved returns in the Proforma format for a range of
// return numbers: rptProformaI and rptProformaINAIO (Proforma I of branches
// and offices, of NAIOs), rptProformaII and rptProformaIINAIO (Proforma II).
// One form serves the four; each prints only the returns of its branch type.
class ProformaPrintWindow : public ReportWindow
{
    Q_OBJECT

public:
    enum class Kind { ProformaI, ProformaINAIO, ProformaII, ProformaIINAIO };

    explicit ProformaPrintWindow(Kind kind, QWidget *parent = nullptr);
    ~ProformaPrintWindow() override;

protected:
    bool CheckCriteria() override;
    bool Prepare(Handoff &handoff) override;
    std::optional<ReportTable> CodeTexts(const ReportTable &returns, DbError *error) override;

private:
    struct Family;
    static const Family &familyOf(Kind kind);

    const Family &m_family;
    std::unique_ptr<Ui::ProformaPrintWindow> ui;
    clsTextBox m_from;
    clsTextBox m_to;
    qint64 m_first = 0;
    qint64 m_last = 0;
};
