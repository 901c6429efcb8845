#pragma once

#include "CallerHold.h"
#include "DbError.h"
#include "SecurityRecord.h"
#include "SecurityWindow.h"

#include <QStringList>
#include <QVariant>

// A master window that another window opens to add or change one record:
// the callee side of the LookUp contract. While it serves a caller, the
// caller stays disabled; after a good save the caller's LookUpResult is
// called and the window closes; however it closes, the caller is enabled
// again and brought to the front.
//
// The window loads (Form_Load) once, when LookUp first shows it, so that the
// presets a caller sets after creating it take effect. A caller opens it as
//     QWidget *w = MDIMain::current()->openWindow("frmGroupMaster");
//     w->setProperty("Group_ID", id);                    // optional preset
//     QMetaObject::invokeMethod(w, "LookUp", Q_ARG(QWidget *, caller));
// and implements `Q_INVOKABLE void LookUpResult(const QString &)`.
class LookUpWindow : public SecurityWindow
{
    Q_OBJECT

public:
    // Takes `Caller` (or, while an earlier caller is held, says the window
    // is in use and keeps that one), then shows the window in front.
    // Returns the empty value.
    Q_INVOKABLE QVariant LookUp(QWidget *Caller);
    // The window being served, or nullptr.
    QWidget *caller() const { return m_hold.caller(); }

protected:
    explicit LookUpWindow(QWidget *parent = nullptr);

    // The window's load: wrappers, presets, the first record.
    virtual void Form_Load() = 0;
    // Runs as the window closes, before the caller is let go.
    virtual void Form_Unload() {}
    void ensureLoaded();
    bool isLoaded() const { return m_loaded; }
    // A save is for the record the window shows. The toolbar takes no focus,
    // so the id box may name another record than the one held (`heldId`):
    // that one is then read and shown (Pro_GetData), as leaving the box does,
    // and the result is false: the save stops, saving nothing into a record
    // the clerk never saw. Ids compare as the database compares its keys,
    // capitals or not.
    bool showsBoxRecord(const QString &boxId, const QString &heldId);
    // After a record's SaveData: false, with the error said and the window
    // left as it is, when the save failed.
    static bool saveSucceeded(const DbError &error);
    // The boxes of the record, as the window shows them now.
    virtual QStringList shownValues() const { return {}; }
    // The boxes show the record as read or saved (nothing typed since), or
    // no record at all.
    void noteShown() { m_shown = shownValues(); }
    void noteNoneShown() { m_shown.clear(); }
    // Whether reading `boxId` again would throw away what the clerk typed:
    // the id is the one the record holds (`heldId`), the boxes show that
    // record and a box was changed since, and no save of the typing was refused (a
    // refused save is what the clerk reads the record again for).
    bool keepsTyping(const QString &boxId, const QString &heldId, bool refused) const;
    // Whether the id box names the stored record the window shows, which a
    // delete may then take after its question. The toolbar takes no focus:
    // an id other than the one held (`heldId`) is read and shown first
    // (Pro_GetData); when `record` then holds no stored row of it, the
    // clerk is told that nothing was deleted (a failed read has been told).
    bool showsStoredToDelete(const QString &boxId, const QString &heldId, const SecurityRecord &record,
                             const QString &noun);
    // After a good save: tells the held caller and closes the window. False,
    // with the window left open, when no caller is held.
    bool answerCaller();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    CallerHold m_hold;
    bool m_loaded = false;
    QStringList m_shown;
};
