#pragma once

#include "MasterRecord.h"

// The code types: one row per code type, in the main database.
class clsParameterTypeMaster : public MasterRecord
{
public:
    clsParameterTypeMaster();
    static const MasterTableSpec &Spec();

    QString Codetype() const { return keyText(); }
    void setCodetype(const QString &type) { setKeyText(type); }
    MASTER_TEXT_PROPERTY(Description)
};
