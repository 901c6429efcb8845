#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// What a reference-master record class tells the shared MasterRecord template
// about its table. A class describes only what differs from the others; the
// template runs the key assignment, the one-row cache, loading, the versioned
// and plain saves, the delete, the code proposal and the navigation from it.
//
// A class writes one static MasterTableSpec (see clsStateMaster.cpp):
//
//     static const MasterTableSpec spec = [] {
//         auto s = MasterTableSpec::versioned(MasterConnection::Master, "ZEV_KUL_M_ST",
//                                             {"ST_CD", MasterColumnType::Text}, "ST_TRAN_ID", "ZEV_KUL_S_ST",
//                                             {{"ST_NAME", MasterColumnType::Text}, ...});
//         s.load = MasterLoad::CurrentVersion; ...   // only what differs from the defaults below
//         return s;
//     }();
//
// and hands it to the MasterRecord constructor. Typed properties of the class
// (ST_NAME() / setST_NAME()) forward to MasterRecord::text()/setText() and the
// like; the key property forwards to keyText()/setKeyText() (or
// keyNumber()/setKeyNumber()). Anything no field here can say is a virtual
// hook of MasterRecord (extra members cleared or loaded, another load query,
// another delete statement).

enum class MasterColumnType { Text, Int, Date };

struct MasterColumn
{
    QString name;
    MasterColumnType type = MasterColumnType::Text;
    // The value ClearData gives the member; an invalid QVariant means the
    // empty value of the type (empty text, 0, the zero date).
    QVariant clearValue = {};
    // ClearData leaves the member as it is (a column that is part of a key).
    bool keepOnClear = false;
    // False for a column that is only read (a value a view computes).
    bool written = true;
};

enum class MasterConnection { Main, Master };

// Which row a key assignment loads.
enum class MasterLoad {
    Row,            // plain master: the row of the key
    CurrentVersion, // versioned: the version whose END_DATE is empty
    LatestVersion,  // versioned: the version with the highest version number, closed or not
};

// What Delete removes.
enum class MasterDelete {
    Row,             // plain master: the row of the key
    LatestVersion,   // versioned: only the version with the highest version number
    CurrentVersions, // versioned: every version whose END_DATE is empty
    AllVersions,     // versioned: every version of the code
};

// The audit values an INSERT writes.
enum class MasterInsertAudit {
    TodayCreatorTwice, // CreatedId into both id columns, today into both dates
    TodayBothIds,      // CreatedId and UpdatedId members, today into both dates
    Members,           // the four audit members as they stand
};

// What the save does once when the database refuses a statement as a
// duplicate key (0x80040E14).
enum class MasterRetry {
    None,      // report at once
    Repeat,    // run the whole save once more (a fresh version number)
    RenumberNewKey, // a new record takes the proposed code and is inserted once more;
                    // a stored record (or a code other tables already name) is never renumbered
};

// How GetnextId proposes a code.
enum class MasterProposal {
    None,
    LowestGap, // the smallest code whose successor is free, plus one
    MaxPlusOne, // the numerically largest code plus one
};

enum class MasterNavigation { None, Text, Numeric };

// A column of another table that names this table's key: a code named there
// is never renumbered by a retry.
struct MasterReference
{
    QString table;
    QString column;
};

struct MasterTableSpec
{
    MasterConnection connection = MasterConnection::Master;
    QString table;
    MasterColumn key;
    // Versioned masters: the version-number column and its sequence.
    QString versionColumn;
    QString sequence;
    // The data columns other than the key, the version number, END_DATE and
    // the four audit columns (CreatedId, CreatedDateTime, UpdatedId, UpdatedDateTime).
    QList<MasterColumn> columns;
    bool hasAudit = true;
    // ClearData puts today's date into these audit dates (else the zero date).
    bool clearCreatedToday = false;
    bool clearUpdatedToday = false;

    MasterLoad load = MasterLoad::Row;
    MasterDelete deleteRule = MasterDelete::Row;
    // After a successful Delete the key becomes empty (0 for a numeric key).
    bool deleteClearsKey = false;
    // A refused Delete says nothing (else the two deletion messages).
    bool silentDeleteFailure = false;
    // Delete asks "Do you want to delete the record?" first, and does nothing
    // when the record holds no key.
    bool confirmDelete = false;
    // A successful Delete clears the members (version number 0, ClearData).
    bool deleteClearsMembers = true;
    MasterInsertAudit insertAudit = MasterInsertAudit::TodayCreatorTwice;
    MasterRetry retry = MasterRetry::None;
    QList<MasterReference> referencedBy;

    MasterProposal proposal = MasterProposal::None;
    // Width of a proposed code, zero-padded; 0 = no padding. A proposal that
    // does not fit is refused, never cut.
    int codeWidth = 0;
    // The number proposed when the table holds no code.
    qint64 emptyProposal = 1;
    // The numeric expression the proposal reads (default: to_number(<key>)).
    QString proposalExpression;

    MasterNavigation navigation = MasterNavigation::None;

    bool isVersioned() const { return !versionColumn.isEmpty(); }

    // The starting points of a class's description: a plain master keeps one
    // row per key; a versioned one numbers its versions from a sequence.
    static MasterTableSpec plain(MasterConnection connection, const QString &table, const MasterColumn &key,
                                 const QList<MasterColumn> &columns)
    {
        MasterTableSpec s;
        s.connection = connection;
        s.table = table;
        s.key = key;
        s.columns = columns;
        return s;
    }
    static MasterTableSpec versioned(MasterConnection connection, const QString &table, const MasterColumn &key,
                                     const QString &versionColumn, const QString &sequence,
                                     const QList<MasterColumn> &columns)
    {
        MasterTableSpec s = plain(connection, table, key, columns);
        s.versionColumn = versionColumn;
        s.sequence = sequence;
        return s;
    }
};
