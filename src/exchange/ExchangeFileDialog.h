#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The common file dialog of the export and import windows.
namespace ExchangeFileDialog {

// The filters of a dialog written as "description|pattern|description|
// pattern" in the file dialog's own form, one per description.
QStringList nameFilters(const QString &filter);

// Shows a save dialog (no question when the file exists) with the default
// extension "xml", the initial folder, the filter, and a proposed file name
// (none when empty). The chosen full path; empty when the clerk cancels.
QString chooseFile(QWidget *parent, const QString &folder, const QString &filter, const QString &proposedName);

} // namespace ExchangeFileDialog
