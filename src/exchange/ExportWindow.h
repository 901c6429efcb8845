#pragma once

#include "ExchangeWindow.h"
#include "clsTextBox.h"

#include <memory>

namespace Ui {
class ExportWindow;
}

// The export of a range of returns to an exchange file: frmExport for
// Proforma I, frmExportProf2 for Proforma II, one design whose differences
// are a row of data each. The From box is a key field with the lookup of
// the returns; leaving the From or the To box proposes the file in the
// export folder, whatever path the box held.
class ExportWindow : public ExchangeWindow
{
    Q_OBJECT

public:
    explicit ExportWindow(Kind kind, QWidget *parent = nullptr);
    ~ExportWindow() override;

    // The click on "&Export".
    void cmdExport_Click() override;

private:
    struct Design;
    static const Design &designOf(Kind kind);

    void txtFromProforma_LostFocus();
    void txtToProforma_LostFocus();
    // The path box takes the default file of the range in the boxes.
    void proposeFile();
    void imgHelp_Click() override;
    // Says what is missing or wrong and puts the focus into its box.
    static void refuse(const QString &message, QWidget *box);

    const Design &m_design;
    std::unique_ptr<Ui::ExportWindow> ui;
    clsTextBox m_fromBox;
};
