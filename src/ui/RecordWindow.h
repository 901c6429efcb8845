#pragma once

#include "ReadFailures.h"
#include "ReturnWindow.h"

#include <QWidget>
#include <functional>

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
    // Typing marks the window dirty (the close question reads it) and the
    // shown record as holding typing not saved.
    void setIsDirty(bool dirty)
    {
        m_dirty = dirty;
        m_typing = m_typing || dirty;
    }
    // Whether the shown record holds typing not saved: typed into since it
    // was loaded, started or stored.
    bool holdsTyping() const { return m_typing; }

    // The reads behind the boxes the window fills: a failed one keeps the
    // window from saving until it has been read well.
    ReadFailures &reads() { return m_reads; }
    const ReadFailures &reads() const { return m_reads; }

    Q_INVOKABLE virtual void NewRecord() = 0;
    Q_INVOKABLE virtual void Pro_GetData() = 0;
    Q_INVOKABLE virtual void SaveRecord() = 0;
    Q_INVOKABLE virtual void DeleteRecord() = 0;

protected:
    // The shown record is to make way for another (New, or the Delete of a
    // record never stored): true at once when it holds no typing; otherwise
    // the window's close question decides, and No keeps everything.
    bool setAsideTyping()
    {
        if (m_typing && !ReturnWindow::askClose())
            return false;
        m_typing = false;
        return true;
    }
    // The shown record was loaded, stored or deleted: its typing is done with.
    void forgetTyping() { m_typing = false; }
    // The Delete of the shown record. One never stored (`stored` false) has
    // nothing to delete, nor a question about deleting: it makes way for a
    // new one, which asks about its typing. A stored one is deleted when
    // `confirmedDelete` (the question and the delete) succeeds, and a new
    // record follows.
    void deleteShown(bool stored, const std::function<bool()> &confirmedDelete)
    {
        if (stored) {
            if (!confirmedDelete())
                return;
            forgetTyping();
        }
        NewRecord();
    }

private:
    bool m_dirty = false;
    bool m_typing = false;
    ReadFailures m_reads;
};
