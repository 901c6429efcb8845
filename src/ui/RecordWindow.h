#pragma once

#include <QWidget>

// A data-entry window that shows one record at a time and keeps it: the
// members the toolbar, the control wrappers and the pop-up windows call by
// name (WindowContract). The toolbar's New, Save and Delete call NewRecord,
// SaveRecord and DeleteRecord; the key field's wrapper calls Pro_GetData
// once a key is entered; IsDirty tells whether the shown record has changes
// not yet saved.
class RecordWindow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool IsDirty READ IsDirty WRITE setIsDirty)

public:
    using QWidget::QWidget;

    bool IsDirty() const { return m_dirty; }
    void setIsDirty(bool dirty) { m_dirty = dirty; }

    Q_INVOKABLE virtual void NewRecord() = 0;
    Q_INVOKABLE virtual void Pro_GetData() = 0;
    Q_INVOKABLE virtual void SaveRecord() = 0;
    Q_INVOKABLE virtual void DeleteRecord() = 0;

private:
    bool m_dirty = false;
};
