#include "Wiring.h"

#include "frmBK.h"
#include "modNew.h"

void wireCore()
{
    modNew::setBankSetupRunner(&frmBK::Run);
}
