/*
 * Walks mask and code in step, gathering characters by mask letter, then turns the gathered digits
 * into numbers.
 */
#include "goods/rules/ScaleBarCode.h"
#include "core/SysParm.h"
#include "platform/runtime/Convert.h"

void ParseScaleBarCodeByMask(const QString& mask, const QString& code, QString& goodsCode, double& weight,
                             double& money)
{
    const QString m = mask.isEmpty() ? QString::fromLatin1(kDefaultScaleMask) : mask;
    QString w, n, e;
    // Stops at the shorter string, so a cut-off code gives fewer digits without any error.
    for (int i = 0; i < code.size() && i < m.size(); ++i) {
        switch (m.at(i).unicode()) {
        case 'W': w += code.at(i); break;
        case 'N': n += code.at(i); break;
        case 'E': e += code.at(i); break;
        default: break;
        }
    }
    goodsCode = w;
    // With the default mask, 2112345006789 gives goods code 12345 and digits 00678, hence weight
    // 6.78 and money 0.
    weight = n.isEmpty() ? 0.0 : rt::Val(n) / 100.0;
    money = e.isEmpty() ? 0.0 : rt::Val(e) / 100.0;
}

void ParseScaleBarCode(const QString& code, QString& goodsCode, double& weight, double& money)
{
    if (ParmSet().StrBarCodeMode.isEmpty())
        ParmSet().StrBarCodeMode = QString::fromLatin1(kDefaultScaleMask);
    ParseScaleBarCodeByMask(ParmSet().StrBarCodeMode, code, goodsCode, weight, money);
}
