#pragma once

#include "QueryCollection.h"

class clsPerform_2;

// The Proforma II returns that match a criteria record, in number order,
// stepped through with the shared navigation. Each filled property of the
// criteria record limits the column in which the record stores it.
class clsPerformS_II : public QueryCollection
{
public:
    // The number of the current return; 0 when there is none.
    int PRFM2_ID() const { return currentKey(); }
    // True when the query ran; the criteria record is only read.
    bool SelectRecords(const clsPerform_2 &criteria);

    static const QList<QueryCriterion> &criteria();
};
