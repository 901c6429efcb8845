#include "ReadFailures.h"

#include "Db.h"
#include "Global.h"
#include "HelpLookup.h"
#include "Prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <utility>

ReadFailures::Hold::Hold(ReadFailures &reads)
    : m_reads(reads)
{
    if (m_reads.m_holds++ == 0)
        m_together = std::make_unique<Db::ReadTogether>(std::initializer_list<QString>{kConnMain, kConnMaster});
}

ReadFailures::Hold::~Hold()
{
    m_together.reset();
    if (--m_reads.m_holds > 0)
        return;
    // A read that failed on the way and was made again well (a cascade that
    // passed a code pair the load then replaced) is not told.
    QStringList standing;
    for (const QString &source : std::exchange(m_reads.m_untold, {}))
        if (m_reads.m_failed.contains(source))
            standing << source;
    if (!standing.isEmpty())
        m_reads.tell(standing);
}

bool ReadFailures::note(const QString &source, const DbError &error)
{
    if (!error.isError()) {
        m_failed.remove(source);
        return true;
    }
    // A box whose read keeps failing (a code typed key by key) is told of
    // once, until it is read well or the window starts over.
    const bool known = m_failed.contains(source);
    m_failed.insert(source, error);
    if (known)
        return false;
    // A database that cannot be read fails every read of a load alike: the
    // clerk is told once, when the load ends.
    if (m_holds > 0) {
        if (!m_untold.contains(source))
            m_untold << source;
    } else {
        tell({source});
    }
    return false;
}

bool ReadFailures::fill(QWidget *target, const QString &text, const DbError &error)
{
    if (!note(target->objectName(), error))
        return false;
    if (auto *label = qobject_cast<QLabel *>(target))
        label->setText(text);
    else if (auto *box = qobject_cast<QLineEdit *>(target))
        box->setText(text);
    return true;
}

bool ReadFailures::showName(QWidget *target, int helpCode, const QString &code, const QString &argument)
{
    const QString name = modNew::GetHelpDescription(helpCode, code, nullptr, argument);
    return fill(target, name, modNew::LastLookupFailed() ? modNew::LastLookupError() : DbError());
}

bool ReadFailures::showCodeText(QWidget *target, const char *type, const QLineEdit *codeBox)
{
    // The help code that names a code of the code list its argument gives.
    constexpr int codeOfType = 18;
    return showName(target, codeOfType, codeBox->text().trimmed(), QLatin1String(type));
}

void ReadFailures::tell(const QStringList &sources) const
{
    m_failed.value(sources.first()).reportRead(unreadBoxes(sources));
}

QString ReadFailures::unreadBoxes(const QStringList &sources) const
{
    QStringList names;
    for (const QString &source : sources) {
        const QString name = m_boxName ? m_boxName(source) : QString();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    if (names.isEmpty())
        return {};
    return (names.size() == 1 ? QStringLiteral("The box that could not be read: %1.")
                              : QStringLiteral("The boxes that could not be read: %1."))
        .arg(names.join(QStringLiteral(", ")));
}

void ReadFailures::clear()
{
    m_failed.clear();
}

QString ReadFailures::refusal() const
{
    const DbError &first = m_failed.cbegin().value();
    QString why = first.isBusy() ? QStringLiteral("the database was busy") : first.description.trimmed();
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    QString text = QStringLiteral("Part of what this window shows could not be read from the database (%1), so "
                                  "nothing was saved. Show the record again once the database can be read.")
                       .arg(why);
    QStringList sources = m_failed.keys();
    sources.sort();
    if (const QString boxes = unreadBoxes(sources); !boxes.isEmpty())
        text += QLatin1Char('\n') + boxes;
    return text;
}

bool ReadFailures::refuseSave() const
{
    if (!any())
        return false;
    Prompt::show(refusal(), Global::AppTitle(), Prompt::Icon::Warning);
    return true;
}
