#pragma once
// The bill type a hospitality command opens in the running product: the
// commands 1162 to 1194 of the hospitality bill form, one column of bill
// types per product kind (21, 22, 24, any other). A force flag (the bill's
// hotel flag) takes the column of 21 whatever the product. A command
// without a bill type gives 0.
long GetHotelOrderType(long commandID, long force);
// The same for a named product identifier.
long HotelOrderType(long commandID, long force, int softID);
