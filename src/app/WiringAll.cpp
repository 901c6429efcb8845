#include "Wiring.h"

void wireAll()
{
    wireSecurity();
    wireCore();
    wireMasters();
    wireRegisterWindows();
    wirePeriphery();
    wireLookups();
    wireRegisterLookups();
    wireProforma1Lookups();
    wireProforma2Lookups();
    wireProforma1Windows();
    wireProforma2Windows();
    wireReportWindows();
    wireExchange();
}
