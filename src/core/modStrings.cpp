/*
 * Fits a text to a fixed width, cutting it or padding it with a fill character.
 */
#include "modStrings.h"

#include <stdexcept>

QString modStrings::PadString(const QString &text, int width, int alignment, const QString &fill)
{
    if (text.isEmpty())
        return QString();
    if (width <= text.size())
        return text.left(width);
    if (fill.isEmpty())
        throw std::invalid_argument("PadString needs a fill character");

    const QChar f = fill.at(0);
    const int missing = width - text.size();
    switch (alignment) {
    case AlignRight:
        return QString(missing, f) + text;
    case AlignLeft:
        return text + QString(missing, f);
    default: {
        const int half = missing / 2;
        const QString side(half, f);
        // Any alignment other than 0 or 2 is centred. An odd gap adds one blank, not the fill, at
        // the far left: "ab" at width 7 with "*" gives " **ab**".
        return (missing % 2 ? QStringLiteral(" ") : QString()) + side + text + side;
    }
    }
}
