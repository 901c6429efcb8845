#pragma once

#include "CodeListWindow.h"
#include "clsParameterMaster.h"
#include "clsTextBox.h"

#include <QWidget>
#include <memory>

namespace Ui {
class frmParameterMaster;
}

// Maintenance window of the code lists: the text and remarks of a code of a
// code type, one code at a time. Takes its orders from the toolbar (new,
// save, delete) and from its own Save button.
class frmParameterMaster : public QWidget
{
    Q_OBJECT

public:
    explicit frmParameterMaster(QWidget *parent = nullptr);
    ~frmParameterMaster() override;

    Q_INVOKABLE void NewRecord();
    Q_INVOKABLE void SaveRecord();
    Q_INVOKABLE void DeleteRecord();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void txtCodeType_Change();
    void txtCode_LostFocus();
    void LoadByCode();
    // The row the record holds is the one the window shows.
    void showsRecord();
    void ShowNewFlag();
    bool ValidateFields();
    clsParameterMaster &record();

    std::unique_ptr<Ui::frmParameterMaster> ui;
    std::unique_ptr<clsParameterMaster> m_record;
    // The code type and code whose row the window shows (LoadByCode), and
    // the text and remarks it showed of it; empty for a new entry. What the
    // boxes hold beyond them is the clerk's typing, also after a save that
    // failed (a busy database) and left it in the record.
    QString m_shownType;
    QString m_shownCode;
    QString m_shownValue;
    QString m_shownRemarks;
    clsTextBox m_typeBox;
    clsTextBox m_codeBox;
    std::unique_ptr<CodeListWindow::LeaveWatcher> m_codeLeft;
    bool m_placed = false;
};
