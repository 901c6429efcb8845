#pragma once

#include "CodeListWindow.h"
#include "clsParameterTypeMaster.h"
#include "clsTextBox.h"

#include <QWidget>
#include <memory>

namespace Ui {
class frmParameterTypeMaster;
}

// Maintenance window of the code types: the description of one code type at
// a time. Takes its orders from the toolbar (new, save, delete) and from its
// own Save button.
class frmParameterTypeMaster : public QWidget
{
    Q_OBJECT

public:
    explicit frmParameterTypeMaster(QWidget *parent = nullptr);
    ~frmParameterTypeMaster() override;

    Q_INVOKABLE void NewRecord();
    Q_INVOKABLE void SaveRecord();
    Q_INVOKABLE void DeleteRecord();
    // Loads the code type of the type box.
    Q_INVOKABLE void Pro_GetData();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowNewFlag();
    bool ValidateFields();
    clsParameterTypeMaster &record();

    std::unique_ptr<Ui::frmParameterTypeMaster> ui;
    std::unique_ptr<clsParameterTypeMaster> m_record;
    // The code type whose row (or absence) the window shows (Pro_GetData),
    // and the description it showed of it; empty for a new entry. A
    // description other than that is the clerk's typing, also after a save
    // that failed (a busy database) and left it in the record.
    QString m_shownType;
    QString m_shownDescription;
    clsTextBox m_typeBox;
    std::unique_ptr<CodeListWindow::LeaveWatcher> m_typeLeft;
    bool m_placed = false;
};
