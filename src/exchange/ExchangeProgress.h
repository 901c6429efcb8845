#pragma once

#include <QtGlobal>
#include <functional>

// Told of the rows done of the rows to do while an export or an import runs.
using ExchangeProgress = std::function<void(qint64 done, qint64 total)>;
