#pragma once

#include <QColor>
#include <QString>

class QWidget;

// What the two register windows share in their look.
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

} // namespace RegisterForm
