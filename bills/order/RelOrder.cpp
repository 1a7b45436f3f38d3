#include "bills/order/RelOrder.h"

bool IsExistRelOrder(long) { return false; }
