// Writes the main window's form description file: the menu entries of the
// main window, nested as the menus are, each with its control name, caption
// and (for a hidden entry) its visibility, in the text syntax the menu import
// reads.
//
// usage: zevkul-menuform FILE

#include "MDIMain.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

namespace {

QString quoted(QString text)
{
    // Doubles each embedded quote before wrapping the text in quotes, so Say "Hi" is written as
    // "Say ""Hi""".
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString property(int depth, const QString &name, const QString &value)
{
    // Indents three spaces per depth level and pads the name to 16 characters. For example,
    // property(1, "Caption", v) yields three spaces, "Caption" followed by nine spaces, then "=
    // ", v and a newline.
    return QString(3 * depth, QLatin1Char(' ')) + name.leftJustified(16) + QStringLiteral("=   ") + value
           + QLatin1Char('\n');
}

using Children = QHash<QString, QList<MDIMain::MenuEntry>>;

// Writes the entries whose parent is the given name, in menuTable order. Each entry is followed,
// one level deeper, by its own children before its End line; a name with no children writes
// nothing.
void writeEntries(QTextStream &out, const Children &children, const QString &parent, int depth)
{
    const QString indent(3 * depth, QLatin1Char(' '));
    for (const MDIMain::MenuEntry &entry : children.value(parent)) {
        out << indent << "Begin VB.Menu " << entry.name << '\n';
        out << property(depth + 1, QStringLiteral("Caption"), quoted(entry.caption));
        if (!entry.visible)
            out << property(depth + 1, QStringLiteral("Visible"), QStringLiteral("0   'False"));
        writeEntries(out, children, entry.name, depth + 1);
        out << indent << "End\n";
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zevkul-menuform FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(QFileInfo(path).absolutePath());

    Children children;
    // Groups the entries by parent name. Top-level entries are found under the empty parent that
    // the first writeEntries call passes.
    for (const MDIMain::MenuEntry &entry : MDIMain::menuTable())
        children[entry.parent].append(entry);

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "zevkul-menuform: %s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    QTextStream out(&file);
    out << "VERSION 5.00\n";
    out << "Begin VB.MDIForm MDIMain\n";
    out << property(1, QStringLiteral("Caption"), quoted(QStringLiteral("ZEV - KUL System")));
    writeEntries(out, children, QString(), 1);
    out << "End\n";
    out << "Attribute VB_Name = \"MDIMain\"\n";
    out.flush();
    // The flush above pushes buffered text into the file, so the stream status reflects every
    // write before commit is attempted.
    if (out.status() != QTextStream::Ok || !file.commit()) {
        std::fprintf(stderr, "zevkul-menuform: %s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
