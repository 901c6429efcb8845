#pragma once

#include "RecordWindow.h"

#include <QString>
#include <memory>
#include <vector>

class FieldTable;
class OfficeCascades;
class QListWidget;
class QStandardItemModel;
class clsBranch;
struct CheckSpec;
struct DbError;

namespace Ui {
class frmBranchMaster;
}

// Maintenance window of the bank's own branches (register rows of kind "00"):
// one branch at a time over six tabs. Proposes the next branch number, loads
// a branch when its number is entered, keeps the names, the two UCN parts and
// the merged-with office in step while the clerk types, and saves or deletes
// the branch it shows.
class frmBranchMaster : public RecordWindow
{
    Q_OBJECT

public:
    explicit frmBranchMaster(QWidget *parent = nullptr);
    ~frmBranchMaster() override;

    void NewRecord() override;
    void Pro_GetData() override;
    void SaveRecord() override;
    void DeleteRecord() override;

    // The codes of a list as the register stores them: each code after a
    // blank, joined by commas (" 1, 12"); empty for an empty list.
    static QString CodeList(const QListWidget *list);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    clsBranch &record();
    void connectHandlers();
    std::vector<CheckSpec> makeChecks();

    void ShowDescriptions();
    QString captionOfRead(const QString &source) const;
    void fillLinkedOffices();
    void setLinkedOfficesVisible(bool visible);
    void applyNatureOfBusiness();
    void tabSelected(int index);
    void addCode(QListWidget *list, const QString &codeType, int helpCode);

    bool ValidateFields(const QString &selector);
    bool holdsShownBranch() const;
    bool refuseOtherOffice(bool startOver);
    bool savesTheShownBranch();
    void offerAnotherNumber(const DbError &refusal);

    std::unique_ptr<Ui::frmBranchMaster> ui;
    std::unique_ptr<FieldTable> m_fields;
    std::vector<CheckSpec> m_checks;
    std::unique_ptr<clsBranch> m_record;
    OfficeCascades *m_cascades = nullptr;
    QStandardItemModel *m_linked = nullptr;
    QString m_selector;
    // The number of the branch the window shows: a new branch's proposal, or
    // the number last loaded.
    QString m_shownNumber;
    bool m_placed = false;
};
