#pragma once

#include "RecordWindow.h"

#include <memory>
#include <vector>

class FieldTable;
class QListWidget;
class clsPerform_2;
struct CheckSpec;

namespace Ui {
class frmProformA_II;
}

// The Proforma II window for branches and offices: enters, shows and deletes
// the returns (branch type "00") that report a change to an office of the
// bank, or its closure, merger or conversion, each change with its effective
// date. Its fields and its save checks are tables; the toolbar calls
// NewRecord, SaveRecord and DeleteRecord by name, the return number's lookup
// Pro_GetData.
class frmProformA_II : public RecordWindow
{
    Q_OBJECT

public:
    explicit frmProformA_II(QWidget *parent = nullptr);
    ~frmProformA_II() override;

    void NewRecord() override;
    void Pro_GetData() override;
    void SaveRecord() override;
    void DeleteRecord() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpEvents();
    void setUpChecks();
    void ShowDescriptions();
    QString CodeList(const QListWidget *list) const;
    clsPerform_2 &record();

    // Field events.
    void txtPRFM2_BRNCH_NO_GotFocus();
    void txtPRFM2_BRNCH_NO_Change();
    QWidget *txtPRFM2_BRNCH_NO_Validate();
    void linkOffice_Change();
    void txtPRFM2_N_AD_CAT_Change();
    void txtPRFM2_CLS_REASON_Change();
    void stackClosureRows();
    void txtPRFM2_N_ST_CD_Change();
    void txtPRFM2_DIST_CD_Change();
    void txtPRFM2_N_TECH_STAT_LostFocus();
    void othersBox_GotFocus(const char *box, bool others);

    std::unique_ptr<Ui::frmProformA_II> ui;
    std::unique_ptr<FieldTable> m_fields;
    std::vector<CheckSpec> m_checks;
    std::unique_ptr<clsPerform_2> m_record;
    // The length a branch number must have; the box takes it as its maximum
    // length on its first entry.
    int m_branchLength = 6;
    // NewRecord reads the proposed number afresh, whatever the record holds.
    bool m_startingNew = false;
    bool m_placed = false;
};
