#include "Wiring.h"

#include "ReturnTitleLookup.h"
#include "clsPerform_I.h"

void wireProforma1Lookups()
{
    // Help code 10 names a Proforma I return.
    setReturnTitleLookup<clsPerform_I>(10);
}
