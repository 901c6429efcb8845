#pragma once

#include "DbError.h"
#include "StatementCache.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

class LookupRowsModel;
class QTableView;

// The lookup window: a list of codes and names, described by one row of
// HelpDetails, from which the user picks a row. One shared window serves
// every lookup; callers set conGrid, WhereStatement and searchString, call
// ShowHelp and read ReturnedValue.
class frmGrid : public QDialog
{
    Q_OBJECT
public:
    static frmGrid &shared();

    explicit frmGrid(QWidget *parent = nullptr);
    ~frmGrid() override;

    // The connection the rows are read from. When it is not an open
    // connection as a lookup starts the main one is taken; it is unset again
    // once the window has closed.
    QSqlDatabase conGrid;
    // The caller's extra condition, with or without a leading "where".
    QString WhereStatement;
    // The text to position on when the window opens; then the typed search,
    // of which the first character typed replaces the text opened on.
    QString searchString;
    // The FieldRet value of the chosen row; empty when nothing was chosen.
    QVariant ReturnedValue;

    // Loads the definition and the rows of `HelpContextID` and shows the
    // window modally; returns once it has closed.
    void ShowHelp(int HelpContextID);

    // Fits the window to its columns, each as wide as its contents need,
    // to its whole caption and to the screen; the grid shows 15 rows.
    void frmresize();
    // Sets up the grid's columns from the definition.
    void SetdbGrid();

    // The condition clause of a lookup: the caller's condition and the
    // standing one of the definition.
    static QString WhereClause(const QString &whereStatement, const QString &cond);
    // Last blank-separated word of a text.
    static QString LastWord(const QString &text);

    QTableView *dbgrid() const { return m_grid; }
    LookupRowsModel *rows() const { return m_rows; }
    // The current sort column (DefOrder) of the open lookup.
    QString sortColumnName() const { return m_defOrder; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Column {
        QString expression;
        QString dataField;
        QString caption;
        int width = 0;
    };

    bool LoadHelp();
    bool readHelp(QString &problem);
    void FindText();
    void choose();
    void sortByHeader(int section);
    void typed(const QString &text, bool backspace);
    void finishLookup();
    void reportLoadError(const QString &description);
    void fetchEarlierRows();
    void goToEnd(bool last);
    int gridHeight(bool scrolls) const;
    int headerHeight() const;
    int captionWidth(int column) const;
    int textWidth(const QFontMetrics &metrics, const QString &text) const;
    int titleWidth() const;
    QRect availableScreen() const;
    void keepOnScreen();
    void showCaption(const QString &caption);

    QTableView *m_grid = nullptr;
    LookupRowsModel *m_rows = nullptr;
    int m_helpId = 0;
    bool m_searchSelected = false;
    mutable QHash<QString, int> m_headerHeights;
    mutable QHash<QString, int> m_captionWidths;
    mutable QHash<QString, int> m_textWidths;
    QString m_fieldRet;
    QString m_tableName;
    QString m_defOrder;
    QString m_title;
    // The title bars' font, kept while a lookup is open.
    mutable std::optional<QFontMetrics> m_captionMetrics;
    // The unique key that breaks ties in the order of a lookup's rows.
    struct TieKey {
        QStringList columns;                // hidden columns the lookup reads
        QHash<QString, QStringList> leads;  // sort column -> columns its index carries first
        QStringList order(const QString &sortField) const { return leads.value(sortField.toUpper()) + columns; }
        QStringList all() const
        {
            QStringList out = columns;
            for (const QStringList &lead : leads)
                for (const QString &c : lead)
                    if (!out.contains(c))
                        out << c;
            return out;
        }
    };
    static TieKey tieKey(const QSqlDatabase &db, const QString &source);
    // A statement prepared once on the connection as it is open now, kept
    // for the lookups that follow; nullptr (with `error`) when it fails. The
    // caller holds it for as long as it runs it.
    std::shared_ptr<QSqlQuery> kept(const QSqlDatabase &db, const QString &sql, DbError *error = nullptr);

    // Whether the open lookup is a code list whose codes, under `clause`,
    // are all digits. False with `error` set when the look failed.
    bool codesAreNumbers(const QString &clause, DbError &error);
    // The result columns, by their place, that break ties when the rows are
    // sorted by `sortField`.
    QList<int> tieColumnsFor(const QString &sortField) const;

    QVector<Column> m_columns;
    int m_returnColumn = -1;
    TieKey m_tieKey;
    QHash<QString, int> m_tieColumns; // hidden tie column -> its place
    // The statements of the lookups' openings: the few of each, kept for the
    // lookups that follow.
    StatementCache m_kept{32};
};
