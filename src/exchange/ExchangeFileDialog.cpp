/*
 * Turns a filter written as descriptions and patterns joined by '|' into the dialog's own filters,
 * and shows a save dialog that asks nothing about an existing file and returns the chosen path.
 */
#include "ExchangeFileDialog.h"

#include "Prompt.h"

#include <QFileDialog>

// Parts are taken in pairs, and an unpaired last part is dropped. "Files|*.xml;*.txt" gives "Files
// (*.xml *.txt)"; a description that already holds its patterns in parentheses is kept as it is.
QStringList ExchangeFileDialog::nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString &description = parts.at(i);
        const QString &patterns = parts.at(i + 1);
        // The dialog reads the patterns from the parentheses of the text.
        out << (description.contains(QLatin1Char('(') + patterns + QLatin1Char(')'))
                    ? description
                    : description + QStringLiteral(" (") + QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' '))
                          + QLatin1Char(')'));
    }
    return out;
}

QString ExchangeFileDialog::chooseFile(QWidget *parent, const QString &folder, const QString &filter,
                                       const QString &proposedName)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setDirectory(folder);
    dialog.setNameFilters(nameFilters(filter));
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    // Any result other than Accepted counts as a cancel and gives an empty path.
    if (Prompt::execModal(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}
