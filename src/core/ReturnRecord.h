#pragma once

#include <QString>

class RecordEngine;

// The steps of a return window around its record that every such window
// takes alike: storing the return it shows, and the question before a delete.
namespace ReturnRecord {

// Stores the record: true when the return is stored, also when the record
// held no change and so had nothing to write; then "Record saved" is shown.
// A failure is shown with the database's reason and gives false, so that the
// window keeps the typed return for another try.
bool store(RecordEngine &record);

// The question before deleting the return whose number box reads `number`:
// false, without a question, for an empty number; else true on Yes.
bool askDelete(const QString &number);

} // namespace ReturnRecord
