#pragma once

// The keys a query collection steps through, from its first row to its last.

#include "QueryCollection.h"

#include <QList>

inline QList<int> collectionKeys(QueryCollection &collection)
{
    QList<int> keys;
    for (int key = collection.FirstRecord(); key != 0; key = collection.NextRecord())
        keys << key;
    return keys;
}
