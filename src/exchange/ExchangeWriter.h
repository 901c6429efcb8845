#pragma once

#include "ExchangeColumn.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

class QIODevice;

// Writes a recordset in the platform's XML persistence format, laid out as
// the platform's own writer lays it out: no XML declaration, UTF-8 without a
// byte-order mark, attributes in single quotes, CRLF line ends and tabs for
// indentation; the schema section with one AttributeType per column, then
// one z:row per row, a NULL left out, an empty text written ''. Tabs and
// line breaks inside a value are written as character references, which
// every reader keeps as they were.
//
// Use: begin(), writeRow() for each row, finish(). The output is buffered;
// nothing guarantees a complete file before finish() returns true. Each
// block goes to the device whole or the writer fails: give it a device that
// buffers nothing itself (a file opened Unbuffered), so that its failure,
// the disk being full say, is seen with its reason at the write.
class ExchangeWriter
{
public:
    explicit ExchangeWriter(QIODevice *out);

    // The root element, the schema section of `columns` and the start of
    // the data section. A column whose name is not an XML name is written
    // "cK" (K its place from 0) with its real name in rs:name.
    bool begin(const QList<ExchangeColumn> &columns);
    // One row, a value per column in their order; a null value is NULL.
    // False when a value cannot be carried in its column's kind (a text
    // that is not a date in a date column, a character XML cannot hold) or
    // the device failed: failure() says why.
    bool writeRow(const std::vector<QVariant> &values);
    // Ends the data section and the document, and writes out what is held.
    bool finish();

    const QString &failure() const { return m_failure; }
    // Whether the failure was the device's (failure() is then its reason),
    // not a value's.
    bool deviceFailed() const { return m_deviceFailed; }

    // Whether `name` may stand as an attribute name of a row.
    static bool isXmlName(const QString &name);

private:
    bool appendValue(const ExchangeColumn &column, const QVariant &value);
    bool fail(const QString &why);
    bool flush();

    QIODevice *m_out;
    QList<ExchangeColumn> m_columns;
    QList<QByteArray> m_rowNames; // " NAME='" of each column
    QByteArray m_buffer;
    QString m_failure;
    bool m_deviceFailed = false;
};
