#pragma once

// Returns for the exchange tests: stored under chosen numbers, every column
// filled with values that test a file's carriage, read back exactly.

#include "ProformaExchange.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ExchangeTestData {

// The two kinds, by the label tests give them ("Proforma I", "Proforma II").
const ProformaExchange &kindOf(const QString &label);

// Returns stored under `numbers`, of branch type `type`, named "RETURN <n>".
bool storeReturns(const ProformaExchange &kind, const QList<qint64> &numbers,
                  const QString &type = QStringLiteral("00"));
// Stores return `number` with every other column filled: texts with quotes,
// ampersands, angle brackets, tabs and line breaks, Devanagari, a character
// beyond the basic plane, blanks at both ends, empty texts and one text of
// the largest size a remark is given; whole numbers to both ends of 32 bits;
// days in the date columns, the audit columns among them. `variant` shifts which
// column gets which value. With `nulls` every column but the number is NULL.
bool storeFilledReturn(const ProformaExchange &kind, qint64 number, int variant, bool nulls = false);

// The numbers the table holds, in order.
QList<qint64> numbers(const ProformaExchange &kind);
// Every column of a return but the number, each as its type and value
// ("text:abc", "integer:5", "null:"), exactly as the database holds it.
QStringList storedRow(const ProformaExchange &kind, qint64 number);
// The first column where two stored rows differ, with both values; empty
// when they do not.
QString firstDifference(const ProformaExchange &kind, const QStringList &a, const QStringList &b);

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace ExchangeTestData
