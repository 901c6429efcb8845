#include "RegisterForm.h"

#include "CodeListWindow.h"
#include "Db.h"

#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

QColor RegisterForm::colourOfStatus(const QString &workingStatus)
{
    return Db::val(workingStatus) > 0 ? kTintedColour : kNormalColour;
}

void RegisterForm::setBackground(QWidget *window, QWidget *licenceFrame, const QColor &colour, bool withFrame)
{
    for (QWidget *w : {window, withFrame ? licenceFrame : nullptr}) {
        if (!w)
            continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
    }
}

void RegisterForm::showPictures(QWidget *window)
{
    for (QLabel *picture : window->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^img"))))
        CodeListWindow::setPicture(picture);
}
