#include "CodeListFill.h"

#include "CodeListBox.h"
#include "ReadFailures.h"
#include "clsParameterMaster.h"

#include <QListWidget>

bool CodeListFill::fill(ReadFailures &reads, QListWidget *list, const QString &type, const QString &codes)
{
    DbError error;
    const auto listed = gParameterMaster().ListedCodes(type, codes, &error);
    if (!reads.note(list->objectName(), error))
        return false;
    CodeListBox::Fill(list, listed);
    return true;
}
