#pragma once
// The bar code printed by an electronic scale: one mask letter per position
// of the code says where the code's character goes. "W" a digit of the goods
// code, "N" a digit of the weight, "E" a digit of the money amount; "F" (a
// flag digit), the check digit "C", any other letter and positions beyond
// the mask drop the character. Weight and money are the numbers their
// digits form divided by 100, whatever the number of digits (no digits: 0).
//
// The mask is the account set's parameter StrBarCodeMode (ParmSet()); an
// empty one is set to the default "FFWWWWWNNNNNC" (two flag digits, five
// code digits, five weight digits, a check digit) for the rest of the run,
// the stored parameter unchanged. Nothing is read from the database.
#include <QString>

inline constexpr const char* kDefaultScaleMask = "FFWWWWWNNNNNC";

// Splits code by the run's mask into the goods code, the weight and the
// money amount.
void ParseScaleBarCode(const QString& code, QString& goodsCode, double& weight, double& money);
// The same by a mask of the caller's (an empty mask: the default).
void ParseScaleBarCodeByMask(const QString& mask, const QString& code, QString& goodsCode, double& weight,
                             double& money);
