// Never builds: a record class that reaches for a widget. The tests beside
// it check that the build refuses it, whichever way the header is spelled.

#include "MasterRecord.h"

#ifdef SPELLED_OUT
#include <QtWidgets/QLineEdit>
#else
#include <QLineEdit>
#endif

int widgetInRecord()
{
    QLineEdit box;
    return box.text().size();
}
