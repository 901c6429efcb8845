#pragma once

#include "ExchangeColumn.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QIODevice;
class QXmlStreamReader;
class RawBreakDevice;

// Reads a recordset in the platform's XML persistence format, row by row,
// never holding more than one row.
//
// Takes every file of the format: the rows of the data section, those inside
// rs:insert (NULLs listed in rs:forcenull) and the current rows of
// rs:update, in the order in which they stand; rows inside rs:delete are
// left out. Columns renamed "cK" are found by their real name in rs:name.
// Values keep raw tabs and line breaks as they were written; character
// references are read as the characters they stand for; a dateTime value
// becomes the database's date text ("yyyy-MM-dd", with " hh:mm:ss" for a
// time of day, a date with a zone in this installation's time).
//
// Files are read in UTF-8, US-ASCII, ISO-8859-1 or UTF-16 (ExchangeEncoding).
// Refuses anything else: a file that is not XML in one of them, a document type or
// entity declaration, another root or schema, a file cut short, a row that
// stands where the format has none (in another namespace, under another
// element, inside a row), a row with more attributes than the schema has
// columns (and a small margin), an attribute of a row that names no column,
// a value that is not of its column's kind (a whole number beyond the
// column's, a date with a fraction of a second or a zone that is none).
//
// Values are read in the kinds the file declares, or, after convertAs(), in
// the kinds of the columns they are to be stored in.
class ExchangeReader
{
public:
    // `source` is the file, open for reading; it stays the caller's.
    explicit ExchangeReader(QIODevice *source);
    ~ExchangeReader();
    ExchangeReader(const ExchangeReader &) = delete;
    ExchangeReader &operator=(const ExchangeReader &) = delete;

    // Reads up to the rows: the columns of the schema section, in their
    // order. False when the file is not a recordset of the format.
    bool readSchema();
    const QList<ExchangeColumn> &columns() const { return m_columns; }

    // From now on the values of the column at each place are read as the
    // column at the same place of `target` holds them, whatever the file
    // declares: whole numbers only where it holds whole numbers and within
    // its range, a day where it holds days, and so on. A value that does not
    // fit fails the file, naming the row, the column and the value.
    void convertAs(const QList<ExchangeColumn> &target);

    // The next row: a value per column, an invalid QVariant for NULL. False
    // after the last row, or when the file fails (failed() tells which).
    bool readRow(std::vector<QVariant> &values);

    bool failed() const { return !m_failure.isEmpty(); }
    // What is wrong with the file, in words a clerk can act on (the row,
    // the column and the value, where one is to blame); empty while nothing is.
    const QString &failure() const { return m_failure; }

    // How many rows a file holds, counted from its tags without parsing it,
    // for the progress of a long read; the device is read to its end.
    static qint64 countRows(QIODevice *source);

private:
    enum class Place { Data, Insert, Update, Original, Delete };

    // The most attributes a row may have beyond one per column (rs:forcenull
    // and the like).
    static constexpr int kAttributeMargin = 16;

    bool fail(const QString &why);
    // The failure of the parser, or why the device cut the file off.
    bool failParse(const QString &otherwise = {});
    // Where the current start element stands in the data section: the
    // place it opens, or false (failed) when the format has no such element
    // there. A row is Place::Data.
    bool placeOf(Place &opened);
    // Reads a row element's end; false when it holds an element.
    bool readRowEnd();
    bool readColumn(std::vector<ExchangeColumn> &into);
    // Puts the attributes of the current row element into `values`.
    bool fillRow(std::vector<QVariant> &values);
    int columnOf(int position, QStringView attributeName);
    // Reads what follows the data section; true at a clean end.
    bool readToEnd();

    std::unique_ptr<RawBreakDevice> m_device;
    std::unique_ptr<QXmlStreamReader> m_xml;
    QList<ExchangeColumn> m_columns;
    QHash<QString, int> m_byName;
    // The column of each attribute position in the last row read: rows
    // list their attributes in the same order, so most are found at once.
    std::vector<int> m_predicted;
    std::vector<Place> m_places;
    std::vector<QVariant> m_original;
    // How values are read and the names failures give: the file's columns,
    // or those of convertAs().
    std::vector<ExchangeColumn> m_readAs;
    bool m_converting = false;
    qint64 m_rows = 0; // rows handed out so far
    bool m_dataDone = false;
    QString m_failure;
};
