#pragma once
// The store of a goods line into a row of values, for rows written by a
// statement of their own instead of a record set.
#include <QVariantList>
#include <vector>

class clsMtl;
class MtlColumnPlan;

// What Serial stores into a record set of the plan's columns, put into
// values instead: each column the plan stores (by its index in the set) gets
// the value SetValue of that set would hold for a field of its type code in
// types, and its place in set is marked. A field that cannot be stored is
// logged as Serial logs it and counted; the count is returned.
int MtlStoreValues(clsMtl& line, const MtlColumnPlan& plan, const std::vector<int>& types, QVariantList& values,
                   std::vector<char>& set);
