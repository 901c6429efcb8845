#pragma once

#include "QueryCollection.h"

class clsBranch;

// The query collection of the register: the keys BRNCH_ID of the offices of
// the register view ZEV_KUL_V_BRNCH that match a criteria record, ascending,
// each once, with the shared navigation of the query collections.
class clsBranchs : public QueryCollection
{
public:
    // Runs the query of the criteria record's filled properties; false when
    // it fails (the status bar and the state then keep what they had).
    bool SelectRecords(const clsBranch &criteria);
    // The key of the current row; 0 when there is none.
    int BRNCH_ID() const { return currentKey(); }
};
