#pragma once

#include "ExchangeWindow.h"

#include <memory>

namespace Ui {
class ImportWindow;
}

// The import of an exchange file: frmImport_1 for Proforma I, frmImport_2
// for Proforma II, one design whose differences are a row of data each. The
// returns of the file are appended under new numbers, all or none.
class ImportWindow : public ExchangeWindow
{
    Q_OBJECT

public:
    explicit ImportWindow(Kind kind, QWidget *parent = nullptr);
    ~ImportWindow() override;

    // The click on "&Import".
    void cmdExport_Click() override;

private:
    struct Design;
    static const Design &designOf(Kind kind);

    void imgHelp_Click() override;

    std::unique_ptr<Ui::ImportWindow> ui;
};
