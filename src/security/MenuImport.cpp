/*
 * Reads the menu section of a form description file into a flat list of entries, then can replace
 * the menu table with them. ReadLine skips the lines before the first "Begin VB.Menu" line and
 * hands each later line to ParseMenuLine until an "Attribute " line at depth zero. ParseMenuLine
 * tracks the nesting in the members: AddImportedMenu numbers each opened entry from m_parentOrder
 * and m_siblings, and CloseMenuLevel restores both when an End closes a parent. Every failed
 * ReadLine leaves m_entries empty, so a Store after it only empties the two tables.
 */
#include "MenuImport.h"

#include "Db.h"
#include "Installation.h"
#include "TransactionScope.h"
#include "clsMenu.h"
#include "modNew.h"
#include "modStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <limits>

namespace {
const QString kMenuStart = QStringLiteral("Begin VB.Menu");
// Seven characters, the width of the key that ParseMenuLine takes with line.left(7); "Caption" and
// "Visible" are just as long, so one key serves all three.
const QString kOpen = QStringLiteral("Begin V");
const QString kCaption = QStringLiteral("Caption");
const QString kVisible = QStringLiteral("Visible");
const QString kEnd = QStringLiteral("End");
const QString kBlock = QStringLiteral("Begin ");
// The form's attributes, and its code after them, follow its End.
const QString kAttribute = QStringLiteral("Attribute ");
constexpr int kPromptWidth = 50;
} // namespace

QString MenuImport::FormFile()
{
    return Installation::shippedFile(modNew::ProgramFolder(), QStringLiteral("form/MDIMain.frm"));
}

// m_current at -1 makes the parent of the file's first entry empty.
void MenuImport::reset()
{
    m_entries.clear();
    m_failure.clear();
    m_openDepth = 0;
    m_lastOpenDepth = 0;
    m_siblings = 0;
    m_parentName.clear();
    m_parentOrder.clear();
    m_justClosed = false;
    m_stack.clear();
    m_current = -1;
    m_lineNo = 0;
    m_insideForm = false;
    m_formClosed = false;
}

bool MenuImport::ReadLine(const QString &path, const QStringList &controls)
{
    reset();
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        m_failure = QStringLiteral("The form file \"%1\" was not found.").arg(shown);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_failure = QStringLiteral("The form file \"%1\" could not be read: %2").arg(shown, file.errorString());
        return false;
    }
    QTextStream in(&file);
    bool started = false;
    QString line;
    while (in.readLineInto(&line)) {
        ++m_lineNo;
        const QString trimmed = line.trimmed();
        // The window's own properties and its other controls come before the
        // menus and are not looked at, but for the form's own block that
        // holds them.
        if (!started && trimmed.startsWith(kMenuStart))
            started = true;
        if (!started) {
            // Any block opened before the menus means the menus sit in the form's block, whose End
            // must come later.
            m_insideForm = m_insideForm || trimmed.startsWith(kBlock);
            continue;
        }
        // Past the form's End come its attributes and its code.
        if (m_openDepth == 0 && trimmed.startsWith(kAttribute))
            break;
        if (!ParseMenuLine(trimmed)) {
            m_failure = QStringLiteral("The form file \"%1\" cannot be read at line %2: %3").arg(shown).arg(m_lineNo).arg(m_failure);
            m_entries.clear();
            return false;
        }
    }
    // A read error can end readLineInto the same way the end of the file does, so it is checked
    // here before any result counts.
    if (file.error() != QFileDevice::NoError || in.status() != QTextStream::Ok) {
        m_failure = QStringLiteral("The form file \"%1\" could not be read: %2").arg(shown, file.errorString());
        m_entries.clear();
        return false;
    }
    if (m_entries.isEmpty()) {
        m_failure = QStringLiteral("The form file \"%1\" lists no menu entries.").arg(shown);
        return false;
    }
    // Only the end of the file can leave the loop with a block open, because the Attribute stop
    // needs depth zero.
    if (m_openDepth > 0) {
        // The innermost entry still open: the one opened last, or the parent
        // whose child the latest "End" closed.
        const QString open = m_justClosed && !m_stack.isEmpty() ? m_stack.last().name : m_entries.at(m_current).name;
        m_failure = QStringLiteral("The form file \"%1\" ends inside the menu entry %2.").arg(shown, open);
        m_entries.clear();
        return false;
    }
    if (m_insideForm && !m_formClosed) {
        m_failure = QStringLiteral("The form file \"%1\" ends at line %2 before the End of the form.").arg(shown).arg(m_lineNo);
        m_entries.clear();
        return false;
    }
    // When no controls are given, the entries are taken as read.
    if (!controls.isEmpty() && !listsExactly(controls, m_lineNo)) {
        m_failure = QStringLiteral("The form file \"%1\" is not the main window's menu: %2").arg(shown, m_failure);
        m_entries.clear();
        return false;
    }
    return true;
}

// Checks in file order, so the first stray or repeated entry is named at its own line; missing
// controls come last, named at lastLine. Entries A, B, A checked against A, B, C fail at the
// second A before C is looked at.
bool MenuImport::listsExactly(const QStringList &controls, int lastLine)
{
    QStringList seen;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!controls.contains(entry.name)) {
            m_failure = QStringLiteral("line %1: %2 is not a menu of the main window.").arg(entry.line).arg(entry.name);
            return false;
        }
        if (seen.contains(entry.name)) {
            m_failure = QStringLiteral("line %1: the menu entry %2 is there a second time.").arg(entry.line).arg(entry.name);
            return false;
        }
        seen << entry.name;
    }
    QStringList missing;
    for (const QString &control : controls)
        if (!seen.contains(control))
            missing << control;
    if (missing.isEmpty())
        return true;
    m_failure = QStringLiteral("line %1: the file ends without the menu entries %2.").arg(lastLine).arg(missing.join(QStringLiteral(", ")));
    return false;
}

bool MenuImport::propertyValue(const QString &line, QString &value)
{
    // `Caption = "&File"` gives `"&File"`; a line without "=" returns false and leaves value as it
    // was.
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    const int next = line.indexOf(QLatin1Char('='), eq + 1);
    value = line.mid(eq + 1, next < 0 ? -1 : next - eq - 1).trimmed();
    return true;
}

bool MenuImport::ParseMenuLine(const QString &line)
{
    const QString key = line.left(7);
    if (key == kOpen && m_formClosed) {
        m_failure = QStringLiteral("a menu entry after the End of the form");
        return false;
    }
    if (key == kOpen) {
        ++m_siblings;
        // Nothing closed since the latest opening: this is the first child of
        // the entry opened last, which becomes the parent.
        if (m_lastOpenDepth == m_openDepth && m_openDepth != 0) {
            const Entry &cur = m_entries.at(m_current);
            m_stack.append({cur.name, cur.order});
            m_parentName = cur.name;
            m_parentOrder = QString::number(cur.order);
            m_siblings = 1;
        }
        ++m_openDepth;
        m_lastOpenDepth = m_openDepth;
        // No End since the last opening means this is the first entry of the file, or the first
        // child of the entry opened last, which becomes its parent; either way it is numbered 1.
        // After an End, the parent and count kept so far stay.
        if (!m_justClosed) {
            m_parentName = m_current >= 0 ? m_entries.at(m_current).name : QString();
            m_siblings = 1;
        }
        // The control name is the third word: "Begin VB.Menu mnuFile" gives mnuFile.
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() < 3 || words.at(2).isEmpty()) {
            m_failure = QStringLiteral("a menu entry without the name of its control");
            return false;
        }
        if (!AddImportedMenu(words.at(2)))
            return false;
        m_justClosed = false;
        return true;
    }
    if (key == kCaption || key == kVisible) {
        // Caption and Visible lines at depth zero belong to no entry and are ignored.
        if (m_openDepth == 0)
            return true;
        QString value;
        if (!propertyValue(line, value)) {
            m_failure = QStringLiteral("a %1 line without \"=\"").arg(key);
            return false;
        }
        Entry &cur = m_entries[m_current];
        if (key == kCaption)
            cur.prompt = value.remove(QLatin1Char('"')).remove(QLatin1Char('&')).left(kPromptWidth);
        else
            cur.visible = value.left(1);
        return true;
    }
    if (line == kEnd && m_openDepth > 0) {
        // CloseMenuLevel reads m_justClosed as the line before left it, which tells a leaf's End
        // from a parent's End.
        --m_openDepth;
        CloseMenuLevel();
        m_justClosed = true;
    } else if (line == kEnd) {
        // Between the menu blocks, the one End of the form that holds them.
        if (!m_insideForm || m_formClosed) {
            m_failure = QStringLiteral("an End that closes no block");
            return false;
        }
        m_formClosed = true;
    }
    return true;
}

bool MenuImport::AddImportedMenu(const QString &name)
{
    // The place: the parent's place followed by the position among its
    // siblings in two digits.
    bool ok = false;
    // With m_parentOrder "1" and m_siblings 2 the text is "102", so the order is 102; at the menu
    // bar "01" reads as 1. Each level adds two digits, so a sixth level under entry 1 gives
    // 10101010101, which is past the qint32 limit and is refused.
    const qlonglong order = (m_parentOrder + modStrings::PadString(QString::number(m_siblings), 2, modStrings::AlignRight,
                                                                   QStringLiteral("0")))
                                .toLongLong(&ok);
    if (!ok || order > std::numeric_limits<qint32>::max()) {
        m_failure = QStringLiteral("the menu entry %1 is nested too deeply").arg(name);
        return false;
    }
    Entry entry;
    entry.line = m_lineNo;
    entry.name = name;
    entry.parent = m_parentName;
    entry.order = static_cast<qint32>(order);
    m_entries.append(entry);
    m_current = int(m_entries.size()) - 1;
    return true;
}

void MenuImport::CloseMenuLevel()
{
    // An "End" right after an opening closes that entry; otherwise it closes
    // a parent, whose own parent and position come back.
    if (!m_justClosed || m_stack.isEmpty())
        return;
    const Open closed = m_stack.takeLast();
    // At the menu bar the closed entry's order is its place: after entry 2 closes, the next
    // top-level entry gets 3.
    m_siblings = closed.order;
    if (m_stack.isEmpty()) {
        m_parentName.clear();
        m_parentOrder.clear();
        return;
    }
    m_parentName = m_stack.last().name;
    m_parentOrder = QString::number(m_stack.last().order);
    // Strips the parent's digits: a closed 102 under parent "1" leaves "02", so the next sibling
    // becomes 103.
    m_siblings = QString::number(closed.order).mid(m_parentOrder.size()).toInt();
}

bool MenuImport::Store(const QSqlDatabase &db, DbError *error) const
{
    TransactionScope transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    // Rights refer to menus by id, and every id is handed out anew below, so both tables are
    // emptied.
    if (!Db::run(db, QStringLiteral("Delete from Appl_Menu"), {}, error)
        || !Db::run(db, QStringLiteral("Delete from Appl_Rights"), {}, error))
        return false;
    clsMenu menu(db);
    for (const Entry &entry : m_entries) {
        // An empty id stops the store before the commit.
        const QString id = menu.GetNextCD();
        if (id.isEmpty()) {
            *error = DbError::other(QStringLiteral("The next menu id could not be read."));
            return false;
        }
        menu.setMENU_ID(id);
        menu.setMENU_NAME(entry.name);
        menu.setMENU_PARENT(entry.parent);
        menu.setMENU_ORDER(entry.order);
        menu.setMENU_VISIBLE(entry.visible);
        menu.setMENU_PROMPT(entry.prompt);
        if (!menu.SaveData(error))
            return false;
    }
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}
