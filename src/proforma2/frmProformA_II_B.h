#pragma once

#include "RecordWindow.h"

#include <memory>
#include <vector>

class FieldTable;
class clsBranch;
class clsCenterMaster;
class clsPerform_2;
struct CheckSpec;

namespace Ui {
class frmProformA_II_B;
}

// The Proforma II window for NAIOs: enters, shows, changes and deletes the
// returns that report a change to a NAIO or its closure (branch type "01").
// The NAIO's identity is the bank code, its base branch number and its own
// two-digit serial; the boxes of the two numbers keep the focus while they
// are wrong. Its fields and its save checks are tables; the toolbar calls
// NewRecord, SaveRecord and DeleteRecord by name, the key field's wrapper
// Pro_GetData.
class frmProformA_II_B : public RecordWindow
{
    Q_OBJECT

public:
    explicit frmProformA_II_B(QWidget *parent = nullptr);
    ~frmProformA_II_B() override;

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
    void FillPopulationGroup();
    clsPerform_2 &record();
    clsBranch &offices();

    // Field events.
    void txtPRFM2_BRNCH_NO_GotFocus();
    void txtPRFM2_BRNCH_NO_Change();
    QWidget *txtPRFM2_BRNCH_NO_Validate();
    void txtPRFM2_N_BASE_BRNCH_GotFocus();
    void txtPRFM2_N_BASE_BRNCH_Change();
    QWidget *txtPRFM2_N_BASE_BRNCH_Validate();
    void txtPRFM2_CLS_REASON_GotFocus();
    void txtPRFM2_CLS_REASON_Change();
    void txtNAIOOthers_GotFocus();
    void lblPRFM2_N_BASE_BRNCH_UCN1_Change(const QString &caption);

    std::unique_ptr<Ui::frmProformA_II_B> ui;
    std::unique_ptr<FieldTable> m_fields;
    std::vector<CheckSpec> m_checks;
    std::unique_ptr<clsPerform_2> m_record;
    std::unique_ptr<clsBranch> m_offices;
    std::unique_ptr<clsCenterMaster> m_centres;
    // The lengths the base branch and NAIO numbers must have; the boxes take
    // them as their maximum length on entry.
    int m_baseLength = 12;
    int m_naioLength = 6;
    // The number the window shows the return of, and whether NewRecord runs.
    qint64 m_shownId = -1;
    bool m_startingNew = false;
    bool m_placed = false;
};
