#pragma once
// The money and price columns of a data source (platform/db/DataSource.h):
// the schema declares them with the type words MONEYDEC and PRICEDEC, which
// the embedded file keeps as doubles and the server as fixed decimals of the
// scales in platform/runtime/Decimals.h. Sets made on a server before they
// were fixed decimals hold those columns as double precision; the upgrade
// turns them into fixed decimals, each value rounded to the column's scale.
#include <QList>
#include <QString>

namespace db {

class Connection;

struct DecimalColumn {
    QString table;  // as the schema names it
    QString column;
    int scale = 0;  // decimals on the server
};

// The money and price columns the source folder and the folders its uses.txt
// names declare, in the order they are loaded.
QList<DecimalColumn> DecimalColumnsOf(const QString& dir);

// On a server set: every column the source folder declares as money or price
// that the set still holds as double precision becomes numeric of its scale,
// its values rounded half away from zero to that scale. The views the source
// defines are dropped before and made again after, all in one transaction,
// so that a failure leaves the set as it was. Nothing to do (an embedded
// file, a set already upgraded) is success. Returns the empty text on
// success, otherwise the reason.
QString UpgradeDecimalColumns(Connection& c, const QString& dir);

} // namespace db
