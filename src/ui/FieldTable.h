#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class clsMaskEdBox;
class clsTextBox;

// How a field's value shows in its control.
enum class FieldValue {
    Text,   // the box's text as it stands
    Number, // a whole number, shown as its decimal text
    Date,   // a date box: "__/__/____" for the empty date
    YesNo,  // a pair of check boxes, stored as the yes or the no text, or empty
};

// Which wrapper the window gives the field's control when it loads.
enum class FieldWrapper { None, TextBox, DateBox };

// One field of a data-entry window: its control, the settings of its
// wrapper, the record property it is loaded from and saved to, and its place
// in the load and save orders. A window writes its fields once, as a table:
//
//     {.control = "txtPRFM1_ST_CD", .wrapper = FieldWrapper::TextBox, .textType = clsTextBox::Digits,
//      .image = "imgPRFM1_ST_CD", .helpCode = 2, .nameBox = "lblPRFM1_ST_CD",
//      .property = "PRFM1_ST_CD", .loadOrder = 21, .saveOrder = 39},
//
// A row without a control gives its property a value of the window's own
// (`fixed`) when the window saves.
struct FieldSpec {
    const char *control = nullptr;
    FieldWrapper wrapper = FieldWrapper::None;
    int textType = 0;
    const char *image = nullptr;
    int helpCode = 0;
    QString helpCondition = {};
    QString helpArgs = {};
    // The label or read-only box that shows the name of the entered code.
    const char *nameBox = nullptr;
    // The window's key field: leaving it or picking a code loads the window.
    bool isKey = false;

    // The record property; nullptr for a control that is not stored.
    const char *property = nullptr;
    FieldValue value = FieldValue::Text;
    // Places in the orders; 0 leaves the field out of that walk.
    int loadOrder = 0;
    int saveOrder = 0;

    // Save: the value the property receives instead of the control's.
    std::function<QVariant()> fixed = {};
    // Save: turns the control's value into the stored one.
    std::function<QVariant(const QVariant &)> stored = {};
    // Load: turns the record's value into the one the control shows.
    std::function<QVariant(const QVariant &)> shown = {};

    // Yes/No pair: the box of the no answer (`control` is the yes box) and
    // the stored texts of the two answers.
    const char *noControl = nullptr;
    QString yes = QStringLiteral("Y");
    QString no = QStringLiteral("N");
};

// A record seen by property name, as the fields load from and save to it.
struct RecordAccess {
    std::function<QVariant(const QString &)> get;
    std::function<void(const QString &, const QVariant &)> set;

    // A record class that offers value(name) and setValue(name, value).
    template<typename Record>
    static RecordAccess of(Record &record)
    {
        return {[&record](const QString &name) { return record.value(name); },
                [&record](const QString &name, const QVariant &v) { record.setValue(name, v); }};
    }
};

// Walks a window's field table: attaches the wrappers with their settings,
// fills the controls from a record in the load order and copies them into
// the record in the save order. It knows no window and no record class.
class FieldTable
{
public:
    FieldTable(QWidget *window, std::vector<FieldSpec> fields);
    ~FieldTable();
    FieldTable(const FieldTable &) = delete;
    FieldTable &operator=(const FieldTable &) = delete;

    // Creates the wrappers, in table order: each wrapper's box first, its
    // other settings after it. A multi-line box's dynamic property
    // "maxLength" limits its text as a line box's maximum length does.
    void attach();

    // Fills the controls whose load order lies in [from, to] from the record,
    // in that order. The controls' change events run as each is filled.
    void load(const RecordAccess &record, int from = 1, int to = INT_MAX) const;
    // Copies every field with a save order into the record, in that order.
    void save(const RecordAccess &record) const;

    const std::vector<FieldSpec> &fields() const { return m_fields; }
    const FieldSpec *field(const char *control) const;
    QWidget *control(const char *name) const;
    template<typename W>
    W *control(const char *name) const
    {
        return qobject_cast<W *>(control(name));
    }
    clsTextBox *textBox(const char *control) const;
    clsMaskEdBox *dateBox(const char *control) const;
    // Whether the clerk has typed into the box, or into any box of the
    // table, since the window last wrote it (see clsTextBox::Typed).
    bool typedInto(const char *control) const;
    bool anyTyped() const;

    // The control's value as the record receives it (the field's own
    // conversion, before `fixed` and `stored`).
    QVariant read(const FieldSpec &field) const;
    // Shows a record value in the field's control.
    void show(const FieldSpec &field, const QVariant &value) const;
    // Whether the control holds a value of its kind: any text, a whole number,
    // an empty date or a date its box takes (DateCheck::IsDate).
    bool readable(const FieldSpec &field) const;

    // The text of a control (a line box, a multi-line box or a label);
    // a date box gives its ten-character form.
    QString text(const char *control) const;
    // Whether the text of a control is empty once trimmed.
    bool blank(const char *control) const;
    // Sets the text of a control; a date box takes "__/__/____" or a date.
    // A line box whose maximum length is shorter than the text takes the
    // text's length as its maximum: the program never cuts a value.
    void setText(const char *control, const QString &text) const;

private:
    struct Wrappers;

    QWidget *m_window;
    std::vector<FieldSpec> m_fields;
    std::unique_ptr<Wrappers> m_wrappers;
    // The controls found by name so far: a load or a save reaches every
    // control, and a search of the window's children for each one cost more
    // than the rest of it.
    mutable QHash<QByteArray, QPointer<QWidget>> m_controls;
    // The fields of the load and of the save, each in its order, and the
    // names of the fields' properties.
    std::vector<const FieldSpec *> m_loadOrder;
    std::vector<const FieldSpec *> m_saveOrder;
    QHash<const FieldSpec *, QString> m_properties;
};
