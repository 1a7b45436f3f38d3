// The statement text each engine receives for the program's SQL idioms.
#include "platform/db/Connection.h"
#include "platform/db/SqlTranslate.h"

#include <QTest>

// Compares, character for character, the SQL text that one source statement yields for the file
// engine and for the server. The tests execute no statement: a connection is only given a kind and
// asked to translate a statement or write a value. Qt Test fills a table through each slot ending
// in _data, then runs the slot of the same name once per row, so column names and types must agree
// within a pair. The two slots without a table call db::sql::Translate directly, because they
// check result fields other than the final statement.
class TstDbTranslate : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name and joins translate to translate_data by the suffix.
    // Renaming one half of a pair leaves QFETCH without its column.
    void translate_data();
    void translate();
    void selectIntoParts();
    void parameterNumbering();
    void literals_data();
    void literals();
    void dateLiteralForms_data();
    void dateLiteralForms();
};

// Each row holds the source, then the file engine's text, then the server's. Where all three are
// equal, the row pins down something the translator must leave alone.
void TstDbTranslate::translate_data()
{
    // The order of the columns is the order of the << values. All three are QString, so swapped
    // texts pass the type check and show up only as a failed comparison.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("pg");

    // Date literals become the stored text form, whatever form they were written in.
    QTest::newRow("date literals")
        << "Select * From T Where D >= #2024-01-05# And D < #1/31/2024 10:30# And E = #12:30#"
        << "Select * From T Where D >= '2024-01-05 00:00:00' And D < '2024-01-31 10:30:00' And E = '1899-12-30 12:30:00'"
        << "Select * From T Where D >= TIMESTAMP '2024-01-05 00:00:00' And D < TIMESTAMP '2024-01-31 10:30:00' And E = TIMESTAMP '1899-12-30 12:30:00'";
    // Each marked piece (&, brackets, Top, a date, True) would be rewritten in plain SQL. Inside a
    // text, a line comment or a block comment it must survive on both engines.
    QTest::newRow("strings and comments untouched")
        << "Select '#2024-01-05#', 'a & [b] Top 5 True', \"Q\" From T -- & [c] #2024-01-01# True\n/* Top 3 & */"
        << "Select '#2024-01-05#', 'a & [b] Top 5 True', \"Q\" From T -- & [c] #2024-01-01# True\n/* Top 3 & */"
        << "Select '#2024-01-05#', 'a & [b] Top 5 True', \"Q\" From T -- & [c] #2024-01-01# True\n/* Top 3 & */";
    // These become single-quoted, so the escapes change sides: the apostrophe in "it's" is
    // doubled, and the doubled quotes around hi become single characters.
    QTest::newRow("double-quoted texts are texts")
        << "Select \"a#b#c\", \"#2024-01-05#\", \"it's\", \"say \"\"hi\"\"\", \"\" From T Where N=\"两 个\""
        << "Select 'a#b#c', '#2024-01-05#', 'it''s', 'say \"hi\"', '' From T Where N='两 个'"
        << "Select 'a#b#c', '#2024-01-05#', 'it''s', 'say \"hi\"', '' From T Where N='两 个'";
    // Quoted names keep their quotes and their letter case, even on the server, where bracketed
    // names are lowered.
    QTest::newRow("double-quoted names stay names")
        << "Select \"1M\", T.\"left\", \"单价\" From T"
        << "Select \"1M\", T.\"left\", \"单价\" From T"
        << "Select \"1M\", T.\"left\", \"单价\" From T";
    // The # signs inside the text must not pair with those of the real literal. With the year
    // last, 1/2/2024 reads month first, giving 2 January.
    QTest::newRow("dates beside double-quoted texts")
        << "Select D From T Where N=\"#1/2/2024#\" And D=#1/2/2024#"
        << "Select D From T Where N='#1/2/2024#' And D='2024-01-02 00:00:00'"
        << "Select D From T Where N='#1/2/2024#' And D=TIMESTAMP '2024-01-02 00:00:00'";
    // The doubled apostrophe does not end the text, so the & inside it stays and only the one
    // after the closing quote becomes ||.
    QTest::newRow("quote escapes")
        << "Select 'it''s & [x]' & Code From T"
        << "Select 'it''s & [x]' || Code From T"
        << "Select 'it''s & [x]' || Code From T";
    // PostgreSQL folds unquoted names to lower case but takes quoted ones literally. Bracketed
    // names are therefore lowered when quoted, or [Name] would miss a column created as plain
    // Name.
    QTest::newRow("brackets")
        << "Select [Name], [Pub_ParmSet].[Value] From [Pub_ParmSet] Where [单价 A]=1"
        << "Select [Name], [Pub_ParmSet].[Value] From [Pub_ParmSet] Where [单价 A]=1"
        << "Select \"name\", \"pub_parmset\".\"value\" From \"pub_parmset\" Where \"单价 a\"=1";
    // The row count moves from the head of the query to its end, because LIMIT has to follow ORDER
    // BY.
    QTest::newRow("top")
        << "Select Top 80 ID,Code,Name From Sys_Users Order By ID"
        << "Select ID,Code,Name From Sys_Users Order By ID LIMIT 80"
        << "Select ID,Code,Name From Sys_Users Order By ID LIMIT 80";
    QTest::newRow("top distinct")
        << "Select Distinct Top 10 Code From A"
        << "Select Distinct Code From A LIMIT 10"
        << "Select Distinct Code From A LIMIT 10";
    // The LIMIT belongs to the query that held the Top, so it lands before that query's closing
    // parenthesis and leaves And Y=1 outside.
    QTest::newRow("top in subquery")
        << "Select * From A Where ID In (Select Top 3 ID From B Order By X Desc) And Y=1"
        << "Select * From A Where ID In (Select ID From B Order By X Desc LIMIT 3) And Y=1"
        << "Select * From A Where ID In (Select ID From B Order By X Desc LIMIT 3) And Y=1";
    // A LIMIT at the very end would cut the whole union. Wrapping the first branch in a derived
    // table keeps the 5 on that branch alone.
    QTest::newRow("top before union")
        << "Select Top 5 Code From A Union Select Code From B"
        << "SELECT * FROM (Select Code From A LIMIT 5) AS vb_top1 Union Select Code From B"
        << "SELECT * FROM (Select Code From A LIMIT 5) AS vb_top1 Union Select Code From B";
    // All rows are wanted, so the phrase disappears and no LIMIT is written.
    QTest::newRow("top 100 percent")
        << "Select Top 100 Percent Code From A Order By Code"
        << "Select Code From A Order By Code"
        << "Select Code From A Order By Code";
    QTest::newRow("delete star")
        << "Delete * From Sys_Log Where ID=5"
        << "Delete From Sys_Log Where ID=5"
        << "Delete From Sys_Log Where ID=5";
    // The target name moves to the front and Into is cut out, while the blanks after Select
    // remain. As 1=-1 is never true, such a statement creates the columns without any rows.
    QTest::newRow("select into")
        << "Select   *   into   Anly_Tmp From JXC_Bill Where 1=-1"
        << "CREATE TABLE Anly_Tmp AS Select   * From JXC_Bill Where 1=-1"
        << "CREATE TABLE Anly_Tmp AS Select   * From JXC_Bill Where 1=-1";
    // The Into of an Insert must not be mistaken for a new table, even with a Select behind it.
    QTest::newRow("insert into stays")
        << "Insert Into T (A) Select A From U"
        << "Insert Into T (A) Select A From U"
        << "Insert Into T (A) Select A From U";
    // True after a dot is a column name, so X.True keeps its spelling while the bare words become
    // 1 and 0.
    QTest::newRow("true false")
        << "Update T Set IsDft=True Where IsHide=False And X.True=1"
        << "Update T Set IsDft=1 Where IsHide=0 And X.True=1"
        << "Update T Set IsDft=1 Where IsHide=0 And X.True=1";
    // The literal '-' settles the first chain as concatenation. Nothing in A+B shows a type, so
    // the file engine gets a function that decides at run time.
    QTest::newRow("string plus")
        << "Select Rtrim(year(date()))+'-'+Rtrim(month(F)), A+B From T"
        << "Select vb_rtrim(vb_year(vb_date()))||'-'||vb_rtrim(vb_month(F)), vb_plus(A,B) From T"
        << "Select vb_rtrim(vb_year(vb_date()))||'-'||vb_rtrim(vb_month(F)), A+B From T";
    // One text operand makes the whole chain a concatenation; the file engine
    // decides other "+" by the values, the server by its operators.
    QTest::newRow("text chain")
        << "Select Trim(A) + B + C, 'No.' + Code + Name, X + Y * 2 - Z, (A + ' ' + B) As N From T"
        << "Select vb_trim(A) || B || C, 'No.' || Code || Name, vb_minus(vb_plus(X , Y * 2) , Z), (A || ' ' || B) As N From T"
        << "Select vb_trim(A) || B || C, 'No.' || Code || Name, X + Y * 2 - Z, (A || ' ' || B) As N From T";
    // The file engine holds dates as text, and plain SQLite arithmetic would use only the leading
    // number: '2024-01-05 00:00:00' + 1.5 would give 2025.5. Hence vb_plus and vb_minus there.
    QTest::newRow("date plus days")
        << "Select * From T Where D >= Date() - 7 And D < #2024-01-05# + 1.5 And E = Time()"
        << "Select * From T Where D >= vb_minus(vb_date() , 7) And D < vb_plus('2024-01-05 00:00:00' , 1.5) And E = vb_time()"
        << "Select * From T Where D >= vb_date() - 7 And D < TIMESTAMP '2024-01-05 00:00:00' + 1.5 And E = vb_time()";
    // Chains of plain number constants stay as written, but one column or call is enough to bring
    // in the function, as in Max(ID)-1. The minus in 1=-1 is a sign, not a subtraction.
    QTest::newRow("numbers stay")
        << "Select 1 + 2, A - B, -1 + 3, Max(ID)-1 From T Where 1=-1"
        << "Select 1 + 2, vb_minus(A , B), -1 + 3, vb_minus(Max(ID),1) From T Where 1=-1"
        << "Select 1 + 2, A - B, -1 + 3, Max(ID)-1 From T Where 1=-1";
    // PostgreSQL accepts only a boolean as a condition, so a bare column is wrapped there, inside
    // any Not or parentheses. The And of Between joins two bounds, so B must stay a plain value.
    QTest::newRow("bare truth")
        << "Select * From T Where IsGroup And Not T.Flag Or (IsDel) And X Between A And B Order By ID"
        << "Select * From T Where IsGroup And Not T.Flag Or (IsDel) And X Between A And B Order By ID"
        << "Select * From T Where vb_truth(IsGroup) And Not vb_truth(T.Flag) Or (vb_truth(IsDel)) And X Between A And B Order By ID";
    // When and On open conditions just as Where does. Only operands standing alone are wrapped:
    // U.ID=T.ID and Code Is Null are boolean already.
    QTest::newRow("bare truth in case and join")
        << "Select Case When IsGroup Then 1 Else 0 End From T Inner Join U On U.ID=T.ID And U.IsOK Where Code Is Null And Flag"
        << "Select Case When IsGroup Then 1 Else 0 End From T Inner Join U On U.ID=T.ID And U.IsOK Where Code Is Null And Flag"
        << "Select Case When vb_truth(IsGroup) Then 1 Else 0 End From T Inner Join U On U.ID=T.ID And vb_truth(U.IsOK) Where Code Is Null And vb_truth(Flag)";
    // Only parentheses opened after a condition word make a condition: a name
    // in nested parentheses of a select list or a from list stays a value.
    QTest::newRow("bare truth in nested parentheses")
        << "Select ((a)) As X, ((a)*(b)) As Y From ((T Left Join U On T.ID=U.ID) Left Join W On U.K=W.K) Where ((IsGroup)) And Not ((Flag))"
        << "Select ((a)) As X, ((a)*(b)) As Y From ((T Left Join U On T.ID=U.ID) Left Join W On U.K=W.K) Where ((IsGroup)) And Not ((Flag))"
        << "Select ((a)) As X, ((a)*(b)) As Y From ((T Left Join U On T.ID=U.ID) Left Join W On U.K=W.K) Where ((vb_truth(IsGroup))) And Not ((vb_truth(Flag)))";
    // The server ends the numbered session. The file engine gets a plain SELECT 0 in its place, so
    // the caller still has a valid statement to run.
    QTest::newRow("kill")
        << "kill 53"
        << "SELECT 0"
        << "SELECT pg_terminate_backend(53)";
    // The file engine divides through vb_div, which refuses a zero divisor
    // as the server does; the chain keeps the binding of "*", "/" and signs.
    QTest::newRow("division")
        << "Select a/b, Sum(x)/Count(*) From T"
        << "Select vb_div(a,b), vb_div(Sum(x),Count(*)) From T"
        << "Select a/b, Sum(x)/Count(*) From T";
    // Chains group from the left: a*b/c/d first becomes vb_div(a*b,c), which is then the dividend
    // for d. A later factor stays outside, as in vb_div(a,b)*c, and a sign moves in with its
    // operand.
    QTest::newRow("division chains")
        << "Select a/b*c, a*b/c/d, a / b * c / d, -a/b, a/-b, - a * b / c From T"
        << "Select vb_div(a,b)*c, vb_div(vb_div(a*b,c),d), vb_div(vb_div(a,b) * c,d), vb_div(-a,b), vb_div(a,-b), vb_div(- a * b,c) From T"
        << "Select a/b*c, a*b/c/d, a / b * c / d, -a/b, a/-b, - a * b / c From T";
    // Division binds tighter than plus and minus, so its call is built first and becomes their
    // operand. 1+8/2-3 nests as minus(plus(1,div(8,2)),3), which is 1+4-3 = 2. Unlike a chain of
    // bare constants, this one is wrapped throughout.
    QTest::newRow("division beside plus and minus")
        << "Select a-b/c, (a+b)/c, a/b-c, 1+8/2-3, x - -a/b From T"
        << "Select vb_minus(a,vb_div(b,c)), vb_div((vb_plus(a,b)),c), vb_minus(vb_div(a,b),c), vb_minus(vb_plus(1,vb_div(8,2)),3), vb_minus(x , vb_div(-a,b)) From T"
        << "Select a-b/c, (a+b)/c, a/b-c, 1+8/2-3, x - -a/b From T";
    // Assignment, comparison, &, And, Not and Where all bound an operand. Taking in too much would
    // turn G/2 > 1 into a division by a comparison.
    QTest::newRow("division beside text and conditions")
        << "Update T Set A = 'x' & B/C, D = E/F Where G/2 > 1 And Not H/I = 0 Or J Is Null"
        << "Update T Set A = 'x' || vb_div(B,C), D = vb_div(E,F) Where vb_div(G,2) > 1 And Not vb_div(H,I) = 0 Or J Is Null"
        << "Update T Set A = 'x' || B/C, D = E/F Where G/2 > 1 And Not H/I = 0 Or J Is Null";
    // An operand may be a whole Case ... End, a call, a qualified name or a parenthesised group,
    // and divisions inside it are translated too.
    QTest::newRow("division of groups and cases")
        << "Select Case When a > 0 Then b Else c End/d, e/Case When f > 0 Then 1 Else 2 End, t.x/u.y, f(a/b, c)/(d/e) From T"
        << "Select vb_div(Case When a > 0 Then b Else c End,d), vb_div(e,Case When f > 0 Then 1 Else 2 End), vb_div(t.x,u.y), vb_div(f(vb_div(a,b), c),(vb_div(d,e))) From T"
        << "Select Case When a > 0 Then b Else c End/d, e/Case When f > 0 Then 1 Else 2 End, t.x/u.y, f(a/b, c)/(d/e) From T";
    // A hexadecimal number is one operand, not a number and an alias.
    QTest::newRow("division of a hexadecimal number")
        << "Select 0x10/2, 4/0x2 From T"
        << "Select vb_div(0x10,2), vb_div(4,0x2) From T"
        << "Select 0x10/2, 4/0x2 From T";
    // An alias ends the divisor with or without As, so Total stays outside the call. The N before
    // a text is dropped, and each item of an In list is handled on its own.
    QTest::newRow("division before an alias")
        << "Select a/b Total, c/d As E, N'6'/2 From T Where x/y In (1, 2/z)"
        << "Select vb_div(a,b) Total, vb_div(c,d) As E, vb_div('6',2) From T Where vb_div(x,y) In (1, vb_div(2,z))"
        << "Select a/b Total, c/d As E, '6'/2 From T Where x/y In (1, 2/z)";
    // A star that means all columns or all rows is no multiplication, and slashes in texts and
    // comments are no divisions.
    QTest::newRow("no division")
        << "Select *, T.*, Count(*), a*b, '1/2' /* a/b */ From T -- c/d"
        << "Select *, T.*, Count(*), a*b, '1/2' /* a/b */ From T -- c/d"
        << "Select *, T.*, Count(*), a*b, '1/2' /* a/b */ From T -- c/d";
    // The remainder shares the rank of multiplication and groups from the left, so a*b is the
    // first argument, not b alone.
    QTest::newRow("remainder")
        << "Select a % b, a*b%c From T"
        << "Select vb_mod(a,b), vb_mod(a*b,c) From T"
        << "Select a % b, a*b%c From T";
    // The server text wraps even the finished comparison Amount>0 in vb_truth, unlike a comparison
    // in a Where clause. Blanks around the arguments are dropped.
    QTest::newRow("iif")
        << "Select IIf( Amount>0 , 'y' ,'n' ) From T"
        << "Select (CASE WHEN Amount>0 THEN 'y' ELSE 'n' END) From T"
        << "Select (CASE WHEN vb_truth(Amount>0) THEN 'y' ELSE 'n' END) From T";
    // The argument count decides: two arguments give a replacement value, one gives a test. The
    // outer parentheses keep that test whole under a preceding Not.
    QTest::newRow("isnull")
        << "Select IsNull(Code,''), IsNull(Memo) From T Where Not IsNull(X)"
        << "Select coalesce(Code,''), ((Memo) IS NULL) From T Where Not ((X) IS NULL)"
        << "Select coalesce(Code,''), ((Memo) IS NULL) From T Where Not ((X) IS NULL)";
    // Bare part names become quoted codes: Month gives 'm', yy gives 'yyyy', mi gives 'n'. Minutes
    // must not turn into 'm', which would silently count months.
    QTest::newRow("server date parts")
        << "Update P Set S=6 Where datediff(d,getdate(),DateN)>30 And DateAdd(Month,W,B)<GetDate() And DatePart(yy,X)=DATEDIFF(mi,A,B)"
        << "Update P Set S=6 Where vb_datediff('d',vb_now(),DateN)>30 And vb_dateadd('m',W,B)<vb_now() And vb_datepart('yyyy',X)=vb_datediff('n',A,B)"
        << "Update P Set S=6 Where vb_datediff('d',vb_now(),DateN)>30 And vb_dateadd('m',W,B)<vb_now() And vb_datepart('yyyy',X)=vb_datediff('n',A,B)";
    // Codes already quoted pass through unchanged, so both spellings end in the same calls.
    QTest::newRow("file date parts")
        << "Select DateDiff('d', Now(), DateN), DateAdd('m',1,X), DATEDIFF('yyyy',RZDate,date()) From T"
        << "Select vb_datediff('d', vb_now(), DateN), vb_dateadd('m',1,X), vb_datediff('yyyy',RZDate,vb_date()) From T"
        << "Select vb_datediff('d', vb_now(), DateN), vb_dateadd('m',1,X), vb_datediff('yyyy',RZDate,vb_date()) From T";
    // Format with a single argument is given a second one, so vb_format receives two in both
    // cases.
    QTest::newRow("functions")
        << "Select Format(D,'yyyy-mm-dd'), Format(X), Len(C), Left(C,2), Right(C,2), Mid(C,2,3), Trim(A), LTrim(A), UCase(A), LCase(B), Val(C), CStr(D), CDbl(E), CLng(F) From T"
        << "Select vb_format(D,'yyyy-mm-dd'), vb_format(X,''), vb_len(C), vb_left(C,2), vb_right(C,2), vb_mid(C,2,3), vb_trim(A), vb_ltrim(A), vb_ucase(A), vb_lcase(B), vb_val(C), vb_cstr(D), vb_cdbl(E), vb_clng(F) From T"
        << "Select vb_format(D,'yyyy-mm-dd'), vb_format(X,''), vb_len(C), vb_left(C,2), vb_right(C,2), vb_mid(C,2,3), vb_trim(A), vb_ltrim(A), vb_ucase(A), vb_lcase(B), vb_val(C), vb_cstr(D), vb_cdbl(E), vb_clng(F) From T";
    // Left and Right count as functions only with a parenthesis behind them; here they belong to
    // the joins.
    QTest::newRow("left join is no call")
        << "Select * From T Left Join U On T.ID=U.ID Right Join V On V.ID=U.ID"
        << "Select * From T Left Join U On T.ID=U.ID Right Join V On V.ID=U.ID"
        << "Select * From T Left Join U On T.ID=U.ID Right Join V On V.ID=U.ID";
    // One word can be a column or a function: Left before > is quoted as a name, while Left(
    // becomes vb_left. NotNull needs quoting because both engines also read it as an operator, but
    // the separate words Not Null stay.
    QTest::newRow("keyword column names")
        << "Update DBTblField Set NotNull=1 Where Left>0 And Left(Code,1)='A' And T.Left Is Not Null"
        << "Update DBTblField Set [NotNull]=1 Where [Left]>0 And vb_left(Code,1)='A' And T.[Left] Is Not Null"
        << "Update DBTblField Set \"notnull\"=1 Where \"left\">0 And vb_left(Code,1)='A' And T.\"left\" Is Not Null";
    QTest::newRow("unicode prefix")
        << "Select N'中文' From T"
        << "Select '中文' From T"
        << "Select '中文' From T";
    QTest::newRow("parameters")
        << "Insert Into T (A,B) Values (?, ?)"
        << "Insert Into T (A,B) Values (?, ?)"
        << "Insert Into T (A,B) Values ($1, $2)";

    // DDL written once for both engines.
    QTest::newRow("create table neutral")
        << "CREATE TABLE Sys_Users (ID COUNTER, Code VARCHAR(50), Memo TEXT, BDate DATETIME DEFAULT (date()), IsGroup BIT DEFAULT 0, "
           "Amount NUMERIC(18,4), Price MONEY, F FLOAT, D DOUBLE PRECISION, S SMALLINT, B BIGINT, R REAL, N INT)"
        << "CREATE TABLE Sys_Users (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code VARCHAR(50) COLLATE NOCASE, Memo TEXT COLLATE NOCASE, "
           "BDate DATETIME DEFAULT (vb_date()), IsGroup BIT DEFAULT 0, Amount NUMERIC(18,4), Price NUMERIC(19,4), F DOUBLE, D DOUBLE, "
           "S SMALLINT, B BIGINT, R REAL, N INTEGER)"
        << "CREATE TABLE Sys_Users (ID serial PRIMARY KEY, Code citext, Memo vb_memo, BDate timestamp(0) DEFAULT (vb_date()), "
           "IsGroup vb_bit DEFAULT 0, Amount numeric(18,4), Price numeric(19,4), F double precision, D double precision, S smallint, "
           "B bigint, R real, N integer)";
    // Brackets around type names go, and so does the trailing ON [PRIMARY]. Text columns ignore
    // letter case on both engines, through COLLATE NOCASE or citext; the latter takes no length,
    // so the 50 is lost on the server.
    QTest::newRow("create table server flavour")
        << "CREATE TABLE [Pub_ParmSet] ( [ParentID] [int] NULL  DEFAULT (0), [Code] [nvarchar] (50) NULL , [Value] [decimal](18, 8) NULL  DEFAULT (0), [IsSys] [int] NULL )ON [PRIMARY]"
        << "CREATE TABLE [Pub_ParmSet] ( [ParentID] INTEGER NULL  DEFAULT (0), [Code] VARCHAR(50) COLLATE NOCASE NULL , [Value] NUMERIC(18,8) NULL  DEFAULT (0), [IsSys] INTEGER NULL )"
        << "CREATE TABLE \"pub_parmset\" ( \"parentid\" integer NULL  DEFAULT (0), \"code\" citext NULL , \"value\" numeric(18,8) NULL  DEFAULT (0), \"issys\" integer NULL )";
    // SQLite allows AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY, so the table
    // constraint is folded into ID and removed. The server keeps the constraint, and its serial
    // column must then not declare a second primary key.
    QTest::newRow("identity and table key")
        << "CREATE TABLE T2 (ID INTEGER IDENTITY(1,1) NOT NULL, Code VARCHAR(20) COLLATE Chinese_PRC_CI_AS, CONSTRAINT PK_T2 PRIMARY KEY (ID))"
        << "CREATE TABLE T2 (ID INTEGER PRIMARY KEY AUTOINCREMENT  NOT NULL, Code VARCHAR(20) COLLATE NOCASE )"
        << "CREATE TABLE T2 (ID serial  NOT NULL, Code citext , CONSTRAINT PK_T2 PRIMARY KEY (ID))";
    // The server stores these as exact decimals with 4 and 8 places, the file engine as floating
    // point.
    QTest::newRow("money and prices")
        << "CREATE TABLE T (SumP MONEYDEC DEFAULT 0, Price PRICEDEC, Amount FLOAT)"
        << "CREATE TABLE T (SumP DOUBLE DEFAULT 0, Price DOUBLE, Amount DOUBLE)"
        << "CREATE TABLE T (SumP numeric(19,4) DEFAULT 0, Price numeric(24,8), Amount double precision)";
    // A length makes TEXT a short text; MEMO takes the long form, as TEXT without a length does.
    QTest::newRow("short text")
        << "CREATE TABLE T (A TEXT(50), B MEMO, C YESNO, D CURRENCY, E LONG)"
        << "CREATE TABLE T (A VARCHAR(50) COLLATE NOCASE, B TEXT COLLATE NOCASE, C BIT, D NUMERIC(19,4), E INTEGER)"
        << "CREATE TABLE T (A citext, B vb_memo, C vb_bit, D numeric(19,4), E integer)";
    QTest::newRow("alter add")
        << "alter table Sys_Users add IsTemp int default 0"
        << "alter table Sys_Users ADD IsTemp INTEGER default 0"
        << "alter table Sys_Users ADD IsTemp integer default 0";
    // SQLite adds one column per ALTER TABLE, so the list becomes two statements joined by a
    // semicolon. PostgreSQL takes both in one, with ADD repeated.
    QTest::newRow("alter add two")
        << "alter table GridDisp add SortMode varchar(50), Flag bit"
        << "alter table GridDisp ADD SortMode VARCHAR(50) COLLATE NOCASE;\nalter table GridDisp ADD Flag BIT"
        << "alter table GridDisp ADD SortMode citext, ADD Flag vb_bit";
    // SQLite limits the default of an added column to constants, so the file text carries a bare 0
    // without parentheses.
    QTest::newRow("alter add default without a blank")
        << "alter table T add U3 int Default(0)"
        << "alter table T ADD U3 INTEGER Default 0"
        << "alter table T ADD U3 integer Default(0)";
    // SQLite will not drop a column that a trigger still uses. The trigger name is built from the
    // lowered table and column names and must match the one made when adding a default; IF EXISTS
    // covers columns that never had one.
    QTest::newRow("alter drop column")
        << "alter table T9103 drop column  D7 "
        << "DROP TRIGGER IF EXISTS vb_default_t9103_d7;\nalter table T9103 drop column  D7 "
        << "alter table T9103 drop column  D7 ";
    QTest::newRow("alter drop constraint")
        << "alter table T drop constraint PK_T"
        << "alter table T drop constraint PK_T"
        << "alter table T drop constraint PK_T";
    // A default that calls a function cannot go into SQLite's ADD, so a trigger sets D after each
    // insert that leaves it null. It comes last, once the column exists. Rows already in the table
    // keep null in D.
    QTest::newRow("alter add expression default")
        << "Alter Table X Add D datetime DEFAULT (getdate()), E int default (0)"
        << "Alter Table X ADD D DATETIME;\nAlter Table X ADD E INTEGER default 0;\n"
           "CREATE TRIGGER vb_default_x_d AFTER INSERT ON X FOR EACH ROW WHEN NEW.D IS NULL BEGIN UPDATE X SET D = vb_now() WHERE rowid = NEW.rowid; END"
        << "Alter Table X ADD D timestamp(0) DEFAULT (vb_now()), ADD E integer default (0)";
}

// One connection serves both halves, with SetKind switching the dialect between them. QCOMPARE
// leaves the slot on failure, so a wrong file text hides the result for the server in that row.
void TstDbTranslate::translate()
{
    QFETCH(QString, sql);
    QFETCH(QString, sqlite);
    QFETCH(QString, pg);
    db::Connection c;
    c.SetKind(db::KindFile);
    QCOMPARE(c.Translate(sql), sqlite);
    c.SetKind(db::KindServer);
    QCOMPARE(c.Translate(sql), pg);
}

// The second argument 1 selects the server's dialect, as the quoted lower-case names and $1 show.
// The target and the query come back separately, the name already quoted and the query without its
// Into.
void TstDbTranslate::selectIntoParts()
{
    const auto t = db::sql::Translate(QStringLiteral("Select A, [B] Into [Anly_X] From T Where C=?"), 1);
    QCOMPARE(t.intoTable, QStringLiteral("\"anly_x\""));
    QCOMPARE(t.intoQuery, QStringLiteral("Select A, \"b\" From T Where C=$1"));
    QCOMPARE(t.paramCount, 1);
    // Only a statement that starts with SELECT moves into a new table.
    QVERIFY(db::sql::Translate(QStringLiteral("Insert Into T Select * From U"), 0).intoTable.isEmpty());
}

// Question marks inside a text or a comment are not parameters: of the four here only two are
// numbered, and paramCount must equal the number of values to bind.
void TstDbTranslate::parameterNumbering()
{
    const auto t = db::sql::Translate(QStringLiteral("Select '?' , ? From T Where A = ? -- ?"), 1);
    QCOMPARE(t.text, QStringLiteral("Select '?' , $1 From T Where A = $2 -- ?"));
    QCOMPARE(t.paramCount, 2);
}

// The type held by the QVariant decides how a value is written, not what its content looks like.
void TstDbTranslate::literals_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("pg");
    QTest::newRow("text") << QVariant(QStringLiteral("O'Neil")) << "'O''Neil'" << "'O''Neil'";
    // An invalid QVariant stands for null and is written as a bare word; quotes would make it a
    // text.
    QTest::newRow("null") << QVariant() << "Null" << "Null";
    QTest::newRow("int") << QVariant(-12) << "-12" << "-12";
    QTest::newRow("double") << QVariant(1234.5) << "1234.5" << "1234.5";
    // The sum is really 0.30000000000000004. Writing 15 significant digits rounds that tail away.
    QTest::newRow("double 15 digits") << QVariant(0.1 + 0.2) << "0.3" << "0.3";
    // The integer part needs 17 digits, more than the 15 allowed, so the exponent form appears.
    QTest::newRow("double large") << QVariant(1e16) << "1e+16" << "1e+16";
    QTest::newRow("bool") << QVariant(true) << "1" << "1";
    // For the file engine a date is written between # signs, a form that Translate turns into the
    // stored text. For the server it is a quoted text straight away.
    QTest::newRow("date") << QVariant(QDateTime(QDate(2024, 1, 5), QTime(9, 8, 7))) << "#2024-01-05 09:08:07#" << "'2024-01-05 09:08:07'";
    // A date without a time is written as midnight, so its text has the same length and order as
    // full timestamps.
    QTest::newRow("day") << QVariant(QDate(2024, 1, 5)) << "#2024-01-05 00:00:00#" << "'2024-01-05 00:00:00'";
    QTest::newRow("number text stays text") << QVariant(QStringLiteral("12")) << "'12'" << "'12'";
}

void TstDbTranslate::literals()
{
    QFETCH(QVariant, value);
    QFETCH(QString, sqlite);
    QFETCH(QString, pg);
    db::Connection c;
    c.SetKind(db::KindFile);
    QCOMPARE(c.Literal(value), sqlite);
    c.SetKind(db::KindServer);
    QCOMPARE(c.Literal(value), pg);
}

// Rows with a default QDateTime are inputs the parser must reject.
void TstDbTranslate::dateLiteralForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("iso") << "2024-01-05" << QDateTime(QDate(2024, 1, 5), QTime(0, 0));
    // Month, day and hour may have a single digit.
    QTest::newRow("iso time") << "2024-1-5 7:08:09" << QDateTime(QDate(2024, 1, 5), QTime(7, 8, 9));
    QTest::newRow("slashes") << "2024/12/31 23:59" << QDateTime(QDate(2024, 12, 31), QTime(23, 59));
    // With slashes the position of the year decides: first means year, month, day; last means
    // month, day, year.
    QTest::newRow("us order") << "1/31/2024" << QDateTime(QDate(2024, 1, 31), QTime(0, 0));
    // A time alone falls on 30 December 1899, the day that the date serial numbers of Windows
    // automation count as zero.
    QTest::newRow("time only") << "12:30:15" << QDateTime(QDate(1899, 12, 30), QTime(12, 30, 15));
    // 2023 is no leap year, and the date must be refused rather than rolled over to 1 March.
    QTest::newRow("no such day") << "2023-02-29" << QDateTime();
    QTest::newRow("no date") << "x" << QDateTime();
}

void TstDbTranslate::dateLiteralForms()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    // Two default, invalid QDateTime values compare equal, so rejected texts need no check of
    // their own.
    QCOMPARE(db::sql::ParseDateLiteral(text), expected);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstDbTranslate)
#include "tst_db_translate.moc"
