#pragma once

#include <QtGlobal>
#include <functional>

// Told of the rows done of the rows to do while an export or an import runs.
// It answers whether to go on: false when the clerk has asked to stop. An
// import stops then and stores nothing; an export offers no stop and runs
// to its end.
using ExchangeProgress = std::function<bool(qint64 done, qint64 total)>;
