#pragma once

#include "clsTextBox.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmBK;
}

// First-run window that ties the installation to one bank: registers the two
// data sources (creating a new installation's database files), and on Save
// writes the bank's kind, code and name to config.INI and sets the
// installation values of the running program.
class frmBK : public QDialog
{
    Q_OBJECT

public:
    explicit frmBK(QWidget *parent = nullptr);
    ~frmBK() override;

    // The bank set-up of start-up: shows the window modally.
    static void Run();

private slots:
    void cmbBank_Type_Click(int index);
    void cmdSave_Click();

private:
    void RegisterDataSources();
    void TellRegisteredElsewhere(const QString &folder);
    bool ValidateFields();
    int bankKind() const;

    std::unique_ptr<Ui::frmBK> ui;
    clsTextBox m_bankCode;
};
