#include "clsMaskEdBox.h"

#include "DateCheck.h"
#include "Global.h"
#include "GlobalUi.h"
#include "Prompt.h"
#include "clsTextBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {
const QString kDateMask = QStringLiteral("99/99/9999;_");
} // namespace

clsMaskEdBox::clsMaskEdBox(QObject *parent)
    : QObject(parent)
{
}

void clsMaskEdBox::MaskEdBoxCtl(QLineEdit *box)
{
    if (m_txt)
        disconnect(m_txt, nullptr, this, nullptr);
    clsTextBox::Attach(this, m_txt, box);
    m_typed = false;
    if (!m_txt)
        return;
    // The box signals an edit of the user just before the change itself.
    connect(m_txt, &QLineEdit::textEdited, this, [this] { m_userEdit = true; });
    connect(m_txt, &QLineEdit::textChanged, this, [this] {
        m_typed = m_userEdit;
        m_userEdit = false;
    });
    if (m_txt->inputMask().isEmpty())
        m_txt->setInputMask(kDateMask);
    QFont f = m_txt->font();
    f.setBold(true);
    m_txt->setFont(f);
    m_hasFocus = m_txt->hasFocus();
}

QString clsMaskEdBox::Text(const QLineEdit *box)
{
    // The displayed text keeps the mask's blanks, which text() drops.
    return box ? box->displayText() : kEmptyDate;
}

void clsMaskEdBox::SetText(QLineEdit *box, const QString &text)
{
    if (!box)
        return;
    if (text.isEmpty() || text == kEmptyDate)
        box->clear();
    else
        box->setText(text);
}

QDate clsMaskEdBox::Date(const QLineEdit *box)
{
    return Global::ParseDate(Text(box));
}

void clsMaskEdBox::SetDate(QLineEdit *box, const QDate &date)
{
    SetText(box, Global::FormatDate(date));
}

bool clsMaskEdBox::Acceptable(const QLineEdit *box)
{
    const QString text = Text(box);
    return text == kEmptyDate || (DateCheck::IsDate(text) && Date(box) <= QDate::currentDate());
}

bool clsMaskEdBox::Accepts() const
{
    if (!m_txt)
        return true;
    const QString text = Text(m_txt);
    return Acceptable(m_txt) || (m_laterAllowed && DateCheck::IsDate(text));
}

bool clsMaskEdBox::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_txt || watched != m_txt)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        m_selectAfterPress = false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        Global::HandleNavigationKey(key);
        return clsTextBox::IsNavigationKey(key);
    }
    case QEvent::FocusIn:
        // The box places its cursor first; the selection comes after.
        m_hasFocus = true;
        m_selectAfterPress = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
        static_cast<QObject *>(m_txt.data())->event(event);
        Global::SelectAllText(m_txt);
        return true;
    case QEvent::MouseButtonPress:
        // A click that brings the focus selects the whole date too, so that
        // typing replaces it wherever the click landed.
        if (!m_selectAfterPress)
            return false;
        m_selectAfterPress = false;
        static_cast<QObject *>(m_txt.data())->event(event);
        Global::SelectAllText(m_txt);
        return true;
    case QEvent::FocusOut:
        m_selectAfterPress = false;
        static_cast<QObject *>(m_txt.data())->event(event);
        if (m_hasFocus && clsTextBox::IsLeaving(static_cast<QFocusEvent *>(event))) {
            m_hasFocus = false;
            if (m_txt->isVisible())
                lostFocus();
        }
        return true;
    default:
        return false;
    }
}

void clsMaskEdBox::lostFocus() { CheckEntry(); }

bool clsMaskEdBox::CheckEntry()
{
    // The messages and the focus moves below must not run the check again.
    if (m_inHandler || !m_txt)
        return true;
    const QScopedValueRollback guard(m_inHandler, true);

    if (Text(m_txt) == kEmptyDate)
        return true;
    if (!DateCheck::CheckDate(m_txt))
        return false;
    const QDate date = Date(m_txt);
    if (!m_laterAllowed && date.isValid() && date > QDate::currentDate()) {
        Prompt::show(QStringLiteral("Date is later than today"), Global::AppTitle(), Prompt::Icon::None);
        SetText(m_txt, kEmptyDate);
        m_txt->setFocus();
        return false;
    }
    return true;
}
