#pragma once
// The related-order menu of the bill form: which bill types take lines
// from source bills, and the source kinds offered.
// True exactly for the bill types that reference source bills.
bool IsExistRelOrder(long orderType);
