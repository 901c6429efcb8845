#pragma once

#include "RecordWindow.h"

#include <memory>
#include <vector>

class FieldTable;
class clsPerform_I;
struct CheckSpec;

namespace Ui {
class frmProformA_1_B;
}

// The Proforma I window for NAIOs: enters, shows, changes and deletes the
// returns that report the opening of a NAIO (branch type "01"). Its fields
// and its save checks are tables; the toolbar calls NewRecord, SaveRecord
// and DeleteRecord by name, the key field's wrapper Pro_GetData.
class frmProformA_1_B : public RecordWindow
{
    Q_OBJECT

public:
    explicit frmProformA_1_B(QWidget *parent = nullptr);
    ~frmProformA_1_B() override;

    void NewRecord() override;
    void Pro_GetData() override;
    void SaveRecord() override;
    void DeleteRecord() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpEvents();
    void ShowDescriptions();
    bool ValidateFields(const QString &scope);
    bool CheckDates();
    clsPerform_I &record();

    // Field events.
    void txtPRFM1_BUS_STAT_Change();
    void txtNAIOOthers_GotFocus();
    void txtPRFM1_BASE_BRNCH_ID_GotFocus();
    void txtPRFM1_BASE_BRNCH_ID_Change();
    QWidget *txtPRFM1_BASE_BRNCH_ID_Validate();
    void txtPRFM1_BRNCH_NO_GotFocus();
    void txtPRFM1_BRNCH_NO_Change();
    QWidget *txtPRFM1_BRNCH_NO_Validate();
    void txtPRFM1_ST_CD_Change();
    void txtPRFM1_DIST_CD_Change();
    void txtPRFM1_POP_RNG_GRP_CD_Change();
    QWidget *txtPRFM1_UCN_PART_21_LostFocus();

    bool isAtmStatus() const;
    void showUcnPart2();

    std::unique_ptr<Ui::frmProformA_1_B> ui;
    std::unique_ptr<FieldTable> m_fields;
    std::vector<CheckSpec> m_checks;
    std::unique_ptr<clsPerform_I> m_record;
    QString m_branchType;
    // The lengths the base branch and NAIO numbers must have; the boxes take
    // them as their maximum length on their first entry.
    int m_baseLength = 6;
    int m_naioLength = 6;
    // The number the window shows the return of, and whether NewRecord runs.
    qint64 m_shownId = -1;
    bool m_startingNew = false;
    bool m_placed = false;
};
