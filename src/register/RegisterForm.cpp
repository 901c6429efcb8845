#include "RegisterForm.h"

#include "CodeListWindow.h"
#include "Db.h"
#include "FieldTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

namespace {

// The length the form gives a box, kept on the box the first time it is widened.
const char *const kFormLength = "formMaxLength";

int formLength(QLineEdit *box)
{
    const QVariant kept = box->property(kFormLength);
    if (kept.isValid())
        return kept.toInt();
    box->setProperty(kFormLength, box->maxLength());
    return box->maxLength();
}

} // namespace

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

void RegisterForm::fitLengths(const FieldTable &fields, const RecordAccess &record)
{
    for (const FieldSpec &f : fields.fields()) {
        auto *box = fields.control<QLineEdit>(f.control);
        if (!box || !f.property || f.loadOrder <= 0 || !box->inputMask().isEmpty())
            continue;
        const int length = record.get(QLatin1String(f.property)).toString().size();
        box->setMaxLength(std::max(formLength(box), length));
    }
}

void RegisterForm::restoreLengths(const FieldTable &fields)
{
    for (const FieldSpec &f : fields.fields())
        if (auto *box = fields.control<QLineEdit>(f.control); box && box->property(kFormLength).isValid())
            box->setMaxLength(box->property(kFormLength).toInt());
}
