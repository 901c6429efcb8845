#pragma once

#include "DbError.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The menu import: reads the main window's form description file, works out
// each menu entry's parent and place from the nesting of its blocks, and then
// replaces the menu table with those entries in one transaction. The rights
// name entries by id, so every group's rights go with the old menu.
//
// The whole file is read before anything is written: a missing, unreadable
// or damaged file changes nothing.
class MenuImport
{
public:
    struct Entry {
        QString name;
        QString parent; // empty: an entry of the menu bar
        QString visible = QStringLiteral("1");
        qint32 order = 0;
        QString prompt;
        int line = 0; // the line of the file that opens it
    };

    // The form description file of this installation: its own in form/, or
    // the one beside the program.
    static QString FormFile();

    // Reads the file and works out its entries. False when the file is
    // missing, unreadable or not a well-formed menu description (a block
    // left open, an End that closes no block, a menu entry after the End of
    // the form); failure() says why, naming the line. With `controls` (the
    // main window's menu controls), the file must list exactly those, each
    // once: a file of other entries, of an entry twice, or one that stops
    // short is refused too, since the rights would leave out what it lacks.
    bool ReadLine(const QString &path, const QStringList &controls = {});
    // Empties APPL_MENU and APPL_RIGHTS and inserts the entries read, numbered
    // 1, 2, 3 ... in file order, all in one transaction. False (with `error`)
    // when any statement fails; the tables are then as they were.
    bool Store(const QSqlDatabase &db, DbError *error) const;

    const QList<Entry> &entries() const { return m_entries; }
    const QString &failure() const { return m_failure; }

private:
    // A parent entry whose block is still open.
    struct Open {
        QString name;
        qint32 order = 0;
    };

    void reset();
    // One trimmed line of the menu section; false with m_failure when the
    // line cannot be read.
    bool ParseMenuLine(const QString &line);
    // The entries against the main window's menu controls: false with
    // m_failure (naming the line) unless they are exactly those, each once.
    bool listsExactly(const QStringList &controls, int lastLine);
    bool AddImportedMenu(const QString &name);
    void CloseMenuLevel();
    // The value of a "Name = value" line: up to the next "=", trimmed.
    static bool propertyValue(const QString &line, QString &value);

    QList<Entry> m_entries;
    QString m_failure;

    // Where the reading stands.
    int m_openDepth = 0;
    int m_lastOpenDepth = 0;
    int m_siblings = 0;
    QString m_parentName;
    QString m_parentOrder;
    bool m_justClosed = false;
    QList<Open> m_stack;
    int m_current = -1; // the entry opened last
    int m_lineNo = 0;
    // The menus lie inside the block of the form (a block opened before
    // them), which the first End between menu blocks closes.
    bool m_insideForm = false;
    bool m_formClosed = false;
};
