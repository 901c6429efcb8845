#include "ReadFailures.h"

#include "Db.h"
#include "Global.h"
#include "HelpLookup.h"
#include "Prompt.h"

#include <QLabel>
#include <QLineEdit>

ReadFailures::Hold::Hold(ReadFailures &reads)
    : m_reads(reads)
{
    if (m_reads.m_holds++ == 0)
        m_together = std::make_unique<Db::ReadTogether>(std::initializer_list<QString>{kConnMain, kConnMaster});
}

ReadFailures::Hold::~Hold()
{
    m_together.reset();
    if (--m_reads.m_holds > 0 || !m_reads.m_untold)
        return;
    const DbError error = *m_reads.m_untold;
    m_reads.m_untold.reset();
    error.reportRead();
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
    if (!known)
        tell(error);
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

void ReadFailures::tell(const DbError &error)
{
    // A database that cannot be read fails every read of a load alike: the
    // clerk is told once.
    if (m_holds > 0) {
        if (!m_untold)
            m_untold = error;
        return;
    }
    error.reportRead();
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
    return QStringLiteral("Part of what this window shows could not be read from the database (%1), so nothing "
                          "was saved. Show the record again once the database can be read.")
        .arg(why);
}

bool ReadFailures::refuseSave() const
{
    if (!any())
        return false;
    Prompt::show(refusal(), Global::AppTitle(), Prompt::Icon::Warning);
    return true;
}
