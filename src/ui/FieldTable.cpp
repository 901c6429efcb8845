/*
 * Fills a window's data-entry controls from a table of FieldSpec rows and reads them back. The
 * constructor keeps the rows, sorts pointers to them into a load walk and a save walk, and notes
 * each row's property name. attach finds every control by object name and gives it a text or date
 * wrapper. load reads record values through RecordAccess and shows them with show and setText, and
 * save reads the controls with read and writes the record. typedInto and anyTyped only see wrapped
 * boxes, so they report nothing typed until attach has run.
 */
#include "FieldTable.h"

#include "DateCheck.h"
#include "Global.h"
#include "clsMaskEdBox.h"
#include "clsTextBox.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>

// Wrappers by control name. Every wrapper has owner as its parent, so destroying the table's
// unique_ptr deletes them all with the table.
struct FieldTable::Wrappers {
    QHash<QByteArray, clsTextBox *> text;
    QHash<QByteArray, clsMaskEdBox *> date;
    QObject owner;
};

namespace {

// Keeps a multi-line box within its maximum length, as a line box does.
void limitLength(QPlainTextEdit *memo, int maxLength)
{
    // The connection's context is the box itself, so it goes away with the box.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        const QString text = memo->toPlainText();
        if (text.size() <= maxLength)
            return;
        // setPlainText moves the cursor, so its place is kept and clamped first: with a maximum of
        // 10, a paste that gives 14 characters with the cursor at 14 leaves 10 characters and the
        // cursor at 10.
        QTextCursor cursor = memo->textCursor();
        const int position = std::min(cursor.position(), maxLength);
        memo->setPlainText(text.left(maxLength));
        cursor = memo->textCursor();
        cursor.setPosition(position);
        memo->setTextCursor(cursor);
    });
}

// The fields that take part in a walk, in its order.
std::vector<const FieldSpec *> inOrder(const std::vector<FieldSpec> &fields, int FieldSpec::*order)
{
    // The pointers point into the table's own vector, which stays unchanged once the table is
    // built.
    std::vector<const FieldSpec *> walk;
    for (const FieldSpec &f : fields)
        if (f.*order > 0)
            walk.push_back(&f);
    // A stable sort keeps table order among equal places: orders 21, 5, 21 walk as 5, the first
    // 21, then the second 21.
    std::stable_sort(walk.begin(), walk.end(), [order](auto *a, auto *b) { return a->*order < b->*order; });
    return walk;
}

// A name as a key of the tables, without a copy.
QByteArray keyOf(const char *name)
{
    // The key borrows the caller's characters, so it serves lookups only; every insert copies the
    // name into a QByteArray of its own.
    return QByteArray::fromRawData(name, qstrlen(name));
}

} // namespace

// m_fields is declared before the two walks, so it holds the moved rows by the time inOrder takes
// pointers into it.
FieldTable::FieldTable(QWidget *window, std::vector<FieldSpec> fields)
    : m_window(window), m_fields(std::move(fields)), m_wrappers(std::make_unique<Wrappers>()),
      m_loadOrder(inOrder(m_fields, &FieldSpec::loadOrder)), m_saveOrder(inOrder(m_fields, &FieldSpec::saveOrder))
{
    for (const FieldSpec &f : m_fields)
        if (f.property)
            m_properties.insert(&f, QString::fromLatin1(f.property));
}

FieldTable::~FieldTable() = default;

QWidget *FieldTable::control(const char *name) const
{
    if (!name)
        return nullptr;
    // A cached control counts only while its QPointer still holds it; a deleted control falls
    // through to a new search.
    const QByteArray key = QByteArray::fromRawData(name, qstrlen(name));
    if (const auto known = m_controls.constFind(key); known != m_controls.cend() && *known)
        return *known;
    // A name that matches nothing is not cached and is searched for again at each call.
    QWidget *found = m_window->findChild<QWidget *>(QLatin1String(name));
    if (found)
        m_controls.insert(QByteArray(name), found);
    return found;
}

const FieldSpec *FieldTable::field(const char *control) const
{
    // The first row naming the control wins.
    for (const FieldSpec &f : m_fields)
        if (f.control && qstrcmp(f.control, control) == 0)
            return &f;
    return nullptr;
}

clsTextBox *FieldTable::textBox(const char *control) const
{
    return control ? m_wrappers->text.value(keyOf(control)) : nullptr;
}

bool FieldTable::typedInto(const char *control) const
{
    const clsTextBox *text = textBox(control);
    // attach gives each control one kind of wrapper, so the date table is searched only when there
    // is no text wrapper.
    const clsMaskEdBox *date = text ? nullptr : dateBox(control);
    return (text && text->Typed()) || (date && date->Typed());
}

bool FieldTable::anyTyped() const
{
    for (const clsTextBox *w : std::as_const(m_wrappers->text))
        if (w->Typed())
            return true;
    for (const clsMaskEdBox *w : std::as_const(m_wrappers->date))
        if (w->Typed())
            return true;
    return false;
}
clsMaskEdBox *FieldTable::dateBox(const char *control) const
{
    return control ? m_wrappers->date.value(keyOf(control)) : nullptr;
}

void FieldTable::attach()
{
    for (const FieldSpec &f : m_fields) {
        // The no box of a pair is found now too, not at the first save.
        control(f.noControl);
        QWidget *box = control(f.control);
        if (!box)
            continue;
        if (auto *memo = qobject_cast<QPlainTextEdit *>(box)) {
            const QVariant maxLength = memo->property("maxLength");
            if (maxLength.isValid())
                limitLength(memo, maxLength.toInt());
        }
        if (f.wrapper == FieldWrapper::DateBox) {
            // Wrappers are owned by the table, not by the window, so they go when the table goes.
            auto *w = new clsMaskEdBox(&m_wrappers->owner);
            w->MaskEdBoxCtl(qobject_cast<QLineEdit *>(box));
            m_wrappers->date.insert(QByteArray(f.control), w);
            continue;
        }
        if (f.wrapper != FieldWrapper::TextBox)
            continue;
        auto *w = new clsTextBox(&m_wrappers->owner);
        if (auto *line = qobject_cast<QLineEdit *>(box))
            w->TextBoxCtl(line);
        else
            w->TextBoxCtl(qobject_cast<QPlainTextEdit *>(box));
        w->TextType(f.textType);
        if (QWidget *image = control(f.image))
            w->ImageCtl(image);
        w->HelpCode(f.helpCode);
        w->HelpCondition(f.helpCondition);
        w->HelpArgs(f.helpArgs);
        // The name of the code shows either in a label or in a read-only line box, whichever the
        // named control is.
        QWidget *name = control(f.nameBox);
        if (auto *label = qobject_cast<QLabel *>(name))
            w->LabelCtl(label);
        else if (auto *nameLine = qobject_cast<QLineEdit *>(name))
            w->LabelTextCtl(nameLine);
        w->isPrimary(f.isKey);
        m_wrappers->text.insert(QByteArray(f.control), w);
    }
}

QString FieldTable::text(const char *name) const
{
    QWidget *w = control(name);
    // A line box with an input mask is a date box, read in its ten-character form.
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->inputMask().isEmpty() ? line->text() : clsMaskEdBox::Text(line);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return memo->toPlainText();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    // A control that is missing or of another kind reads as empty text, so blank reports it as
    // blank.
    return QString();
}

bool FieldTable::blank(const char *name) const { return text(name).trimmed().isEmpty(); }

void FieldTable::setText(const char *name, const QString &text) const
{
    QWidget *w = control(name);
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        // A box that shows the text already, and that the clerk has not typed
        // into since the window last wrote it, is left alone: writing it
        // again changes nothing the clerk sees but lays the text out anew,
        // and a new return or a load writes every box. The box with the
        // focus is written all the same, so that its cursor goes to the end
        // as after any load. (A date box shows its empty form for no date.)
        const bool masked = !line->inputMask().isEmpty();
        // A date box showing its empty form counts as showing the empty text.
        const bool shown = line->text() == text
                           || (masked && clsMaskEdBox::Text(line) == (text.isEmpty() ? clsMaskEdBox::kEmptyDate : text));
        if (shown && !line->hasFocus() && !typedInto(name))
            return;
        if (!masked) {
            // A stored value is shown whole: the maximum length limits typing only.
            if (text.size() > line->maxLength())
                line->setMaxLength(int(text.size()));
            line->setText(text);
        } else {
            clsMaskEdBox::SetText(line, text);
        }
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
        // For empty text only the document's emptiness is checked, so the whole text is not read.
        if (text.isEmpty() ? !memo->document()->isEmpty() : memo->toPlainText() != text)
            memo->setPlainText(text);
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        label->setText(text);
    }
}

void FieldTable::show(const FieldSpec &f, const QVariant &value) const
{
    switch (f.value) {
    case FieldValue::Text:
        setText(f.control, value.toString());
        break;
    case FieldValue::Number:
        // A value that is no number converts to 0 and shows as "0".
        setText(f.control, QString::number(value.toLongLong()));
        break;
    case FieldValue::Date: {
        const QDate date = value.toDate();
        // A null or invalid date shows the empty form rather than an empty text.
        setText(f.control, date.isValid() ? Global::FormatDate(date) : clsMaskEdBox::kEmptyDate);
        break;
    }
    case FieldValue::YesNo: {
        const QString answer = value.toString();
        // A stored text that is neither answer leaves both boxes unticked.
        if (auto *yes = control<QAbstractButton>(f.control))
            yes->setChecked(answer == f.yes);
        if (auto *no = control<QAbstractButton>(f.noControl))
            no->setChecked(answer == f.no);
        break;
    }
    }
}

QVariant FieldTable::read(const FieldSpec &f) const
{
    switch (f.value) {
    case FieldValue::Text:
        return text(f.control);
    case FieldValue::Number:
        // Text that is no number reads as 0; readable is what tells a 0 apart from a failed read.
        return text(f.control).trimmed().toInt();
    case FieldValue::Date: {
        const QString t = text(f.control);
        return t == clsMaskEdBox::kEmptyDate ? QDate() : Global::ParseDate(t);
    }
    case FieldValue::YesNo: {
        auto *yes = control<QAbstractButton>(f.control);
        auto *no = control<QAbstractButton>(f.noControl);
        // With both boxes ticked, the yes answer wins.
        if (yes && yes->isChecked())
            return f.yes;
        if (no && no->isChecked())
            return f.no;
        return QString();
    }
    }
    // Only reached for a value outside the enum's listed kinds.
    return QVariant();
}

bool FieldTable::readable(const FieldSpec &f) const
{
    switch (f.value) {
    case FieldValue::Number: {
        bool ok = false;
        // Empty or blank text fails the conversion, so an empty number box is not readable.
        text(f.control).trimmed().toInt(&ok);
        return ok;
    }
    case FieldValue::Date: {
        const QString t = text(f.control);
        return t == clsMaskEdBox::kEmptyDate || DateCheck::IsDate(t);
    }
    default:
        return true;
    }
}

void FieldTable::load(const RecordAccess &record, int from, int to) const
{
    for (const FieldSpec *f : m_loadOrder)
        if (f->loadOrder >= from && f->loadOrder <= to && f->control && f->property) {
            const QVariant value = record.get(m_properties.value(f));
            show(*f, f->shown ? f->shown(value) : value);
        }
}

void FieldTable::save(const RecordAccess &record) const
{
    for (const FieldSpec *f : m_saveOrder) {
        if (!f->property)
            continue;
        // fixed replaces the control's value entirely; stored then converts whichever value was
        // taken.
        QVariant value = f->fixed ? f->fixed() : read(*f);
        if (f->stored)
            value = f->stored(value);
        record.set(m_properties.value(f), value);
    }
}
