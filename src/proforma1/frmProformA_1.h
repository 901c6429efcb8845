#pragma once

#include "RecordWindow.h"

#include <memory>
#include <vector>

class FieldTable;
class QListWidget;
class clsBranch;
class clsListBox;
class clsPerform_I;
struct CheckSpec;

namespace Ui {
class frmProformA_1;
}

// The Proforma I window for branches and offices: enters, shows, changes and
// deletes the returns that report the opening of a branch or an office
// (branch type "00") over five pages: location, business with the government
// business lists, currency chest, nature of business, and the AD category
// with its link office. Its fields and its save checks are tables; the
// toolbar calls NewRecord, SaveRecord and DeleteRecord by name, the key
// field's wrapper Pro_GetData.
class frmProformA_1 : public RecordWindow
{
    Q_OBJECT

public:
    explicit frmProformA_1(QWidget *parent = nullptr);
    ~frmProformA_1() override;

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
    bool ValidateFields(const QString &scope);
    bool CheckDates();
    static QString CodeList(const QListWidget *list);
    clsPerform_I &record();
    clsBranch &branch();
    void emptyUnusedChestSide();
    void showNearestChest();
    // Unticks both boxes of a Yes/No pair.
    void untick(const char *pair);

    // Field events.
    void chkGenPermission_Click();
    void chkCC_Click();
    void addCode(QListWidget *list, const QString &codeType, int lookup, bool government);
    void SSTab1_Click(int page);
    void txtPRFM1_AD_CAT_Change();
    void txtPRFM1_TECH_STAT_Change();
    void txtPRFM1_BRNCH_NO_GotFocus();
    QWidget *txtPRFM1_BRNCH_NO_Validate();
    void txtPRFM1_BASE_BRNCH_ID_Change();
    // The hidden holder of the base office's UCN Part I: setting it to a new
    // caption runs its change behaviour.
    void setBaseOfficeUcn(const QString &ucn);

    std::unique_ptr<Ui::frmProformA_1> ui;
    std::unique_ptr<FieldTable> m_fields;
    std::vector<CheckSpec> m_checks;
    std::vector<std::unique_ptr<clsListBox>> m_lists;
    std::unique_ptr<clsPerform_I> m_record;
    std::unique_ptr<clsBranch> m_branch;
    // The length the branch number must have; the box takes it as its
    // maximum length on its first entry.
    int m_branchLength = 6;
    // The number the window shows the return of, and whether NewRecord runs.
    qint64 m_shownId = -1;
    bool m_startingNew = false;
    bool m_placed = false;
};
