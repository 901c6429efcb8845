#pragma once

#include "DbError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
namespace Db {
class ReadTogether;
}
class QWidget;

// The reads that fill a window's boxes from the database. A read that fails
// is never taken for "nothing found": it is told in plain words with the
// database's own text (DbError::readMessage), and with the boxes it left
// unread where the window names them (nameBoxes); the box keeps what it
// held, and the window saves nothing until the read behind that box has been
// made again and succeeded, or the window starts over (clear). Within a load
// (Hold), the failures still standing when the load ends are told then, in
// one message, and every read sees the database at one moment.
class ReadFailures
{
public:
    // While it lives, the failures noted are told once, at its end; the
    // outermost one reads the program's databases in one read transaction
    // (Db::ReadTogether), ended before anything is told.
    class [[nodiscard]] Hold
    {
    public:
        explicit Hold(ReadFailures &reads);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        ReadFailures &m_reads;
        std::unique_ptr<Db::ReadTogether> m_together;
    };

    // The outcome of the read behind `source` (the name of the box it
    // fills): true when it succeeded, which takes back an earlier failure
    // of the same source; a failure is told and held.
    bool note(const QString &source, const DbError &error);
    bool note(const QString &source, const std::optional<DbError> &error)
    {
        return note(source, error.value_or(DbError()));
    }

    // Fills `target` (a label or a text box) with `text` read by a read
    // whose failure `error` tells (none: it succeeded); a failed read
    // leaves the target as it was. The outcome is noted under the target's
    // name; true when the read succeeded.
    bool fill(QWidget *target, const QString &text, const DbError &error);
    // Fills `target` with the name of `code` under `helpCode`, as the
    // code-to-name lookup gives it (modNew::GetHelpDescription).
    bool showName(QWidget *target, int helpCode, const QString &code, const QString &argument = QString());
    // Fills `target` with the text, in the code list `type`, of the code in
    // `codeBox` (trimmed).
    bool showCodeText(QWidget *target, const char *type, const QLineEdit *codeBox);

    // How the messages name the box behind a source (its caption, say
    // "Center"); an empty name leaves the source unnamed.
    void nameBoxes(std::function<QString(const QString &source)> name) { m_boxName = std::move(name); }

    // Forgets every failure: the window starts over, or reads everything anew.
    void clear();
    // Whether a box holds what a failed read left in it.
    bool any() const { return !m_failed.isEmpty(); }

    // A save of what a failed read left in the window: told, and true.
    bool refuseSave() const;
    // The message of that refusal.
    QString refusal() const;

private:
    friend class Hold;
    // Tells the failure of the first of `sources`, naming the boxes of all.
    void tell(const QStringList &sources) const;
    // "The box(es) that could not be read: ..." of `sources`; empty when
    // none is named.
    QString unreadBoxes(const QStringList &sources) const;

    QHash<QString, DbError> m_failed;
    // The sources whose reads failed during the load under way, in the order
    // they failed: those still failing are told when it ends.
    QStringList m_untold;
    std::function<QString(const QString &)> m_boxName;
    int m_holds = 0;
};
