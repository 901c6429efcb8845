#pragma once

#include <QString>

namespace modStrings {

enum Alignment { AlignRight = 0, AlignCenter = 1, AlignLeft = 2 };

// Fits `text` into `width` characters: cut when too long, otherwise filled
// with the first character of `fill` (right-aligned for alignment 0).
QString PadString(const QString &text, int width, int alignment, const QString &fill);

} // namespace modStrings
