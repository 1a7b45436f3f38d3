/*
 * Turns a bill into what its print template reads, in three separate steps: the header rows,
 * opened here; the statement text of the lines, handed back for the caller to run; and a flat list
 * of named text values. The first two steps branch on whether a PrintHotel is given, then on the
 * bill type or table name. Statements run here bind their text values in the order of the question
 * marks, while the line statement carries quoted literals because it travels without parameters.
 * Table names are checked as identifiers before they are joined into a statement. The steps share
 * no state and may run in any order.
 */
#include "bills/record/PrintData.h"
#include "core/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlNames.h"
#include "platform/runtime/Error.h"

namespace {

QString num(double v) { return db::Connection::NumberLiteral(v); }

// Precondition: src.Hotel is set, since it stands in when no CallerHotel is given. The callers
// reach this only in their hospitality branch.
const PrintHotel& callerOf(const PrintSource& src) { return src.CallerHotel ? *src.CallerHotel : *src.Hotel; }

// "(BillCode=? Or BillCode=? ...)" over the stay's bills, their numbers
// appended to params; empty when the stay lists none.
QString stayCondition(const QStringList& bills, QVariantList& params)
{
    // The numbers go to the end of params, so the caller must already have appended the values of
    // every earlier question mark. Bills A and B give (BillCode=? Or BillCode=?). Without the
    // parentheses, "Code=? And BillCode=A Or BillCode=B" would let in the rows of B whatever their
    // Code, because And binds tighter than Or.
    QStringList parts;
    for (const QString& b : bills) {
        parts << QStringLiteral("BillCode=?");
        params << b;
    }
    return parts.isEmpty() ? QString() : QStringLiteral("(") + parts.join(QStringLiteral(" Or ")) + QStringLiteral(")");
}

// The same with the numbers quoted into the text.
QString stayConditionText(const QStringList& bills)
{
    QStringList parts;
    for (const QString& b : bills)
        parts << QStringLiteral("BillCode=") + db::Connection::Quote(b);
    return parts.isEmpty() ? QString() : QStringLiteral("(") + parts.join(QStringLiteral(" Or ")) + QStringLiteral(")");
}

// Each branch appends its values in the order in which the question marks stand in the text, those
// of the select list before those of the Where clause; moving a column means moving its value too.
// Amounts are written as number literals and take no place in params.
QString hotelHeaderSql(const PrintSource& src, const QString& t, QVariantList& params)
{
    const PrintHotel& h = *src.Hotel;
    const QString bkkd = QStringLiteral("Hotel_BKKD");
    switch (src.MsgID) {
    case 1164:
        params << h.ChildCodeList << h.Code << h.BillCode;
        return QStringLiteral("Select ? As CodeList, ") + bkkd + QStringLiteral(".* From ") + bkkd +
               QStringLiteral(" Where Code=? And BillCode=?");
    case 1165:
        params << h.ChildCodeList << h.Code << h.BillCode;
        return QStringLiteral("Select ? As CodeList, TotalPrice As YJMoney, Hotel_YJGL.* From Hotel_YJGL "
                              "Where Code=? And BillCode=?");
    case 1166:
        // With FlagF 3 the header covers the whole stay: Code is appended first, then the stay's
        // bill numbers. A stay that lists no bills falls back to the one BillCode, so the
        // condition after And is not left empty.
        if (h.FlagF == 3) {
            params << h.Code;
            QString stay = stayCondition(h.StayBills, params);
            if (stay.isEmpty()) {
                stay = QStringLiteral("BillCode=?");
                params << h.BillCode;
            }
            return QStringLiteral("Select ") + num(h.GZMoney) + QStringLiteral(" As GZMoney, ") + num(h.ZLMoney) +
                   QStringLiteral(" As ZLMoney, ") + num(h.YHMoney) + QStringLiteral(" As YHMoney, ") + num(h.YJMoney) +
                   QStringLiteral(" As YJMoney, ") + num(h.BKZFMoney) + QStringLiteral(" As BKZFMoney, ") + bkkd +
                   QStringLiteral(".* From ") + bkkd + QStringLiteral(" Where Code=? And ") + stay;
        }
        // Once saved, the row is read from the bill's own header table by the working copy's
        // BillCode. BeginDate is a selected value here, so it is bound ahead of the two key
        // values.
        if (src.Saved) {
            params << h.BeginDate << h.Code << h.BillCode;
            return QStringLiteral("Select ") + num(h.GZMoney) + QStringLiteral(" As GZMoney, ? As BeginDate, ") +
                   num(h.ZLMoney) + QStringLiteral(" As ZLMoney, ") + num(h.YJMoney) + QStringLiteral(" As YJMoney, ") +
                   num(h.BKZFMoney) + QStringLiteral(" As BKZFMoney, ") + t + QStringLiteral(".* From ") + t +
                   QStringLiteral(" Where Code=? And BillCode=?");
        }
        // A bill not saved yet is still looked up in Hotel_BKKD, under the bill number the form
        // was opened with rather than that of the working copy.
        params << h.Code << callerOf(src).BillCode;
        return QStringLiteral("Select ") + num(h.DJQMoney) + QStringLiteral(" As DJQMoney, ") + num(h.SSMoney) +
               QStringLiteral(" As SSMoney, ") + num(h.TotalSumHK) + QStringLiteral(" As TotalSumHK, ") +
               num(h.TotalPrice) + QStringLiteral(" As TotalPrice, ") + num(h.ZLMoney) + QStringLiteral(" As ZLMoney, ") +
               num(h.YHMoney) + QStringLiteral(" As YHMoney, ") + num(h.YJMoney) + QStringLiteral(" As YJMoney, ") +
               num(h.BKZFMoney) + QStringLiteral(" As BKZFMoney, ") + bkkd + QStringLiteral(".* From ") + bkkd +
               QStringLiteral(" Where Code=? And BillCode=?");
    default:
        params << h.LineCodes.join(u',') << h.Code << h.BillCode;
        return QStringLiteral("Select ") + num(h.YJMoney) + QStringLiteral(" As YJMoney, ? As CodeList, ") + t +
               QStringLiteral(".* From ") + t + QStringLiteral(" Where Code=? And BillCode=?");
    }
}

} // namespace

std::shared_ptr<db::Recordset> GetPrintOrderSql(db::Connection& c, const PrintSource& src, const clsOrder& order,
                                                const QString& headTable, long orderType, QString* why)
{
    const QString& t = headTable;
    // The name is joined into the text and cannot be bound, so this check comes first, even for
    // the hospitality branches that read a fixed table.
    if (!db::IsSqlIdentifier(t)) {
        if (why)
            *why = QStringLiteral("单据表名[") + t + QStringLiteral("]无效");
        return nullptr;
    }
    QString sql;
    QVariantList params;
    if (src.Hotel) {
        sql = hotelHeaderSql(src, t, params);
    } else if (orderType == 56 || t.startsWith(QLatin1String("SC")) || t.startsWith(QLatin1String("CW"))) {
        sql = QStringLiteral("Select ") + t + QStringLiteral(".* From ") + t + QStringLiteral(" Where ") + t +
              QStringLiteral(".Code=?");
        params << order.Code;
    } else {
        // Pub_SFType is joined three times under its own alias, once for each kind, so one row can
        // carry three different captions. SKType, FKType, TKType and Code are qualified with the
        // header table's name because the joined tables have columns of the same names.
        sql = QStringLiteral("Select ") + t + QStringLiteral(".*, S.SKTypeEx, F.FKTypeEx, T.TKTypeEx From ") + t +
              QStringLiteral(" Left Join Pub_SFType As S On ") + t +
              QStringLiteral(".SKType = S.SKType Left Join Pub_SFType As F On ") + t +
              QStringLiteral(".FKType = F.FKType Left Join Pub_SFType As T On ") + t +
              QStringLiteral(".TKType = T.TKType Where ") + t + QStringLiteral(".Code=?");
        params << order.Code;
    }
    db::RecordsetPtr rs = c.OpenRecordset(sql, params, 300);
    if (!rs && why)
        *why = c.LastError();
    return rs;
}

QString GetPrintMtlSql(const db::Connection& c, const PrintSource& src, const clsOrder& order, long orderType,
                       const QString& lineTable, long merge, long unprintedOnly, long group)
{
    (void)c;
    const QString& l = lineTable;
    if (!db::IsSqlIdentifier(l))
        return {};
    if (src.Hotel) {
        const PrintHotel& h = *src.Hotel;
        // The number the form was opened with wins over the working copy's. When no CallerHotel is
        // given both are the same, and an empty number falls through to the working copy.
        const QString b = callerOf(src).BillCode.isEmpty() ? h.BillCode : callerOf(src).BillCode;
        QString cond = QStringLiteral("BillCode=") + db::Connection::Quote(b);
        // Only message 1166 spans several bills; its OR-list replaces the single-bill condition
        // when the stay lists any.
        if (src.MsgID == 1166) {
            const QString stay = stayConditionText(h.StayBills);
            if (!stay.isEmpty())
                cond = stay;
        }
        // Worked example: OriginPrice 10, Price 8 and Amount 3 give SumHK 30 and SumYH 6.
        QString sql = QStringLiteral("Select *, OriginPrice*Amount As SumHK, Amount*(OriginPrice-Price) As SumYH From ") +
                      l + QStringLiteral(" Where ") + cond;
        if (unprintedOnly == 1)
            sql += QStringLiteral(" And PrintFlag=0 And MtlType<>2");
        sql += group == 1 ? QStringLiteral(" Order By GroupName, OrderNo") : QStringLiteral(" Order By OrderNo");
        return sql;
    }
    const QString code = db::Connection::Quote(order.Code);
    // Other line tables are read as they stand, so merge and the bill-type filters have no effect
    // on them. JXC_SQDetail is the one table read through a view instead.
    if (l != u"JXC_OrderCJB" && l != u"JXC_IOCKCJB") {
        const QString from = l == u"JXC_SQDetail" ? QStringLiteral("v_JXC_SQDetail") : l;
        return QStringLiteral("Select * From ") + from + QStringLiteral(" Where BillCode=") + code +
               QStringLiteral(" Order By OrderNo");
    }
    // The bill-type filters: the stock-out half of a transfer, an assembly bill's components.
    QString filter;
    // The product line left out here (IsZZCX=1) is the one BuildRptParm hands over under the zz_
    // keys.
    if (orderType == 58)
        filter = QStringLiteral(" And IsZZCX=0");
    else if (orderType == 57)
        filter = QStringLiteral(" And IOType<0");
    // The prices are part of the grouping, so the same goods at two prices stay two lines. Lines
    // of 2 and 3 pieces at OriginPrice 5, alike in the other grouped columns, become one line with
    // Amount 5 and SumHK 25. This test comes before the one for type 56, so a merged print of that
    // type takes this form as well.
    if (merge == 1)
        return QStringLiteral("Select CLCode, CodeEx, CLName, XHType, Unit, OriginPrice, Price, CJPrice, "
                              "Sum(Amount) As Amount, Sum(OriginPrice*Amount) As SumHK, Sum(SumP) As SumP, "
                              "Sum(SumCess) As SumCess From ") +
               l + QStringLiteral(" Where BillCode=") + code + filter +
               QStringLiteral(" Group By CLCode, CodeEx, CLName, XHType, Unit, OriginPrice, Price, CJPrice Order By CLCode");
    QString sql;
    // A PDAmount of 8 against an Amount of 10 gives QMAmount -2. In both forms the left join keeps
    // a line whose goods the view lacks, with a Null GroupName. The other form prefixes the
    // filter's column with J, since the joined view could otherwise make the name ambiguous.
    if (orderType == 56)
        // The computed difference comes before the stored columns, so that
        // it is the QMAmount a reader by name finds.
        sql = QStringLiteral("Select J.PDAmount-J.Amount As QMAmount, J.SumP-J.SumCess As SumHK, J.*, V.GroupName From ") +
              l + QStringLiteral(" As J Left Join v_PubCJB As V On J.CLCode = V.Code Where J.BillCode=") + code;
    else
        sql = QStringLiteral("Select J.*, J.OriginPrice*J.Amount As SumHK, V.GroupName From ") + l +
              QStringLiteral(" As J Left Join v_PubCJB As V On J.CLCode = V.Code Where J.BillCode=") + code +
              QString(filter).replace(QLatin1String(" And "), QLatin1String(" And J."));
    return sql + QStringLiteral(" Order By J.OrderNo");
}

namespace {

// Adds key with value; false (logged) when the key is there already.
bool addKey(PrintParms& parm, const QString& key, const QString& value)
{
    // The comparison is case-sensitive, so callers must pass lower-case keys for a repeated name
    // to be noticed. The list is searched in full because it keeps the order in which keys were
    // added.
    for (const auto& kv : parm)
        if (kv.first == key) {
            WriteErrorLog("mdlJXC", QStringLiteral("BuildRptParm"), {},
                          QStringLiteral("关键字[") + key + QStringLiteral("]重复"));
            return false;
        }
    parm.append({key, value});
    return true;
}

// Adds every field of the current row under prefix + the lower-cased field
// name; false (logged) when a key is there already.
bool addRow(PrintParms& parm, const db::Recordset& rs, const QString& prefix)
{
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QVariant v = rs.Value(i);
        if (!addKey(parm, prefix + rs.FieldName(i).toLower(), v.isNull() ? QString() : v.toString()))
            return false;
    }
    return true;
}

// The first row of the statement into parm under prefix; false when the
// statement was refused or a key came twice (both logged).
bool addFirstRow(db::Connection& c, PrintParms& parm, const QString& sql, const QVariantList& params, const QString& prefix)
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params, 300);
    if (!rs) {
        WriteErrorLog("mdlJXC", QStringLiteral("BuildRptParm"), {}, c.LastError());
        return false;
    }
    // No row is a success that adds nothing; a party whose name is not found does not stop the
    // print.
    return rs->Eof() || addRow(parm, *rs, prefix);
}

} // namespace

bool BuildRptParm(db::Connection& c, PrintParms& parm, const clsOrder& order, long orderType, const QString& lineTable)
{
    // Cleared once at the start and not again on failure, so after false the list holds the keys
    // added up to that point.
    parm.clear();
    if (!order.Vender.isEmpty() &&
        !addFirstRow(c, parm, QStringLiteral("Select *, Code As CorpCode, Name As CorpName From Pub_Vender Where Name=?"),
                     {order.Vender}, QStringLiteral("v_")))
        return false;
    if (!order.Customer.isEmpty() &&
        !addFirstRow(c, parm, QStringLiteral("Select *, Code As CorpCode, Name As CorpName From Pub_Customer Where Name=?"),
                     {order.Customer}, QStringLiteral("c_")))
        return false;
    {
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From Sys_Info"), 300);
        if (!rs) {
            WriteErrorLog("mdlJXC", QStringLiteral("BuildRptParm"), {}, c.LastError());
            return false;
        }
        // Codes are lower-cased before they are added, so two rows whose Code differs only in case
        // count as a repeated key and end the filling.
        for (; !rs->Eof(); rs->MoveNext())
            if (!addKey(parm, QStringLiteral("l_") + rs->Text(QStringLiteral("Code")).toLower(),
                        rs->Text(QStringLiteral("Cont"))))
                return false;
    }
    if (orderType == 58) {
        bool ran = true;
        if (db::IsSqlIdentifier(lineTable)) {
            // Only the first line by OrderNo is taken, because the parameters have room for one
            // product.
            ran = addFirstRow(c, parm,
                              QStringLiteral("Select *, CJPrice*Amount As SumHK From ") + lineTable +
                                  QStringLiteral(" Where BillCode=? And IsZZCX=1 Order By OrderNo"),
                              {order.Code}, QStringLiteral("zz_"));
            if (!ran)
                return false;
        } else {
            WriteErrorLog("mdlJXC", QStringLiteral("BuildRptParm"), {},
                          QStringLiteral("单据明细表名[") + lineTable + QStringLiteral("]无效"));
        }
        // ZZCXType 0 gives the assembly caption, any other value the disassembly one.
        if (!addKey(parm, QStringLiteral("zz_zzcxtype"),
                    order.ZZCXType == 0 ? QStringLiteral("组装单") : QStringLiteral("拆卸单")))
            return false;
    }
    return true;
}
