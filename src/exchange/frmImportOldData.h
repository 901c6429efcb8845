#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class frmImportOldData;
}

// The one-off window that fills the installation from the previous system's
// database: one box per step, "Import" runs the ticked ones in their fixed
// order. No menu opens it. While a run goes on the window stays open and
// Import starts no second run.
class frmImportOldData : public QWidget
{
    Q_OBJECT

public:
    explicit frmImportOldData(QWidget *parent = nullptr);
    ~frmImportOldData() override;

    bool isRunning() const { return m_running; }

    Q_INVOKABLE void cmdImport_Click();
    // The duplicate-centre listing of the hidden Start button.
    Q_INVOKABLE void cmdStart_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setRunning(bool running);

    std::unique_ptr<Ui::frmImportOldData> ui;
    bool m_running = false;
    bool m_placed = false;
};
