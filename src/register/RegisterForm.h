#pragma once

#include <QColor>
#include <QString>

class FieldTable;
class QWidget;
struct RecordAccess;

// What the two register windows share in their look and their loads.
namespace RegisterForm {

// The windows' background, and the tint of an office that is not working.
inline const QColor kNormalColour{251, 245, 225};
inline const QColor kTintedColour{250, 220, 209};

// The background colour of a window whose working status reads as this code:
// tinted when its leading number is above 0.
QColor colourOfStatus(const QString &workingStatus);
// Gives the window, and the licence frame with it when asked, a background.
void setBackground(QWidget *window, QWidget *licenceFrame, const QColor &colour, bool withFrame);
// Gives every lookup picture of the window (a label named img...) its image.
void showPictures(QWidget *window);

// A box takes at most the length the form gives it when the clerk types; a
// load that brings a longer value widens the box for it, so that the value is
// shown, and saved back, as it stands. restoreLengths gives the boxes their
// own lengths again.
void fitLengths(const FieldTable &fields, const RecordAccess &record);
void restoreLengths(const FieldTable &fields);

} // namespace RegisterForm
