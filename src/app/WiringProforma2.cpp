#include "Wiring.h"

#include "ReturnTitleLookup.h"
#include "clsPerform_2.h"

void wireProforma2Lookups()
{
    // Help code 11 names a Proforma II return.
    setReturnTitleLookup<clsPerform_2>(11);
}
