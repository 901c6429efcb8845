#include "ReturnRecord.h"

#include "RecordEngine.h"
#include "ReturnWindow.h"

bool ReturnRecord::store(RecordEngine &record)
{
    // A stored return the window did not change is stored already: the
    // record then writes nothing and reports no error.
    if (!record.SaveData() && record.lastError().isError()) {
        record.lastError().report();
        return false;
    }
    ReturnWindow::tell(QStringLiteral("Record saved"));
    return true;
}

bool ReturnRecord::askDelete(const QString &number)
{
    return !number.isEmpty() && ReturnWindow::ask(QStringLiteral("Do you really want to delete this record?"));
}
