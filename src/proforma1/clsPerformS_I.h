#pragma once

#include "QueryCollection.h"

class clsPerform_I;

// The Proforma I query collection: the numbers of the returns that match the
// filled properties of a Proforma I record, in number order, stepped through
// with the moves of QueryCollection ("p/n" in the status bar).
class clsPerformS_I : public QueryCollection
{
public:
    // The 42 criteria, in the order their conditions are joined.
    static const QList<QueryCriterion> &criteria();

    // Selects the returns matching every filled criterion of `criteria` (all
    // returns of both branch types when none is filled); the first is
    // current. False when the query failed: the list is then closed and the
    // status bar keeps its text. The criteria record is only read.
    bool SelectRecords(const clsPerform_I &criteria);

    // The number of the current return; 0 when there is none.
    int PRFM1_ID() const { return currentKey(); }
};
