#include "HelpLookup.h"

#include <QLineEdit>

namespace modNew {

QString GetHelpDescription(int, const QString &, QLineEdit *, const QString &, const QString &)
{
    return QString();
}

QString ShowLookup(int, QLineEdit *, const QString &, bool, const QString &)
{
    return QString();
}

}
