#pragma once

// Connects the subsystems' windows and services to the core at start-up.

// Everything below, in the order the program's start needs.
void wireAll();
void wireSecurity();
// The bank set-up of start-up.
void wireCore();
// The windows of the reference masters.
void wireMasters();
// The about box under Help > "Software".
void wirePeriphery();
// Which record class answers each help code of the code-to-name lookup.
void wireLookups();
// Which help codes the office register answers (9, 19, 20).
void wireRegisterLookups();
// The windows of the register: the branch master and the NAIO master.
void wireRegisterWindows();
// Help code 10: the name of a Proforma I return.
void wireProforma1Lookups();
// Help code 11: the name of a Proforma II return.
void wireProforma2Lookups();
// The Proforma I windows under Branch Details > PROFORMA-I.
void wireProforma1Windows();
// The Proforma II windows under Branch Details > PROFORMA-II.
void wireProforma2Windows();
// The report windows under "&Reports".
void wireReportWindows();
// The windows of the exchange: the export and import windows under &Export
// and &Import, and the migration from the previous system's database, which
// opens under its own name.
void wireExchange();
