#!/usr/bin/env bash
# The end of a walk's road: in the walk's account set (the set file under the
# walk's home, or on the walk's server the set database that holds bills) the stock rows (JXC_CKCJB) against what the stored lines bring in
# less what they take out (v_cjkc), per warehouse and goods, both ways round,
# into $WALK_OUT/<name>.txt with the answers of the further statements given;
# ends with 1 when a stock row differs from its lines.
#   sh bash scripts/walks/stock-check.sh stock-check "Select SalePrice From Pub_CJB Where Code='010101'"
set -u
name=${1:-stock-check}
shift || true
out="$WALK_OUT/$name.txt"
compare="Select Coalesce(K.CKName, V.CkName), Coalesce(K.CLCode, V.CLCode), Coalesce(K.Amount, 0), Coalesce(V.Amount, 0)
  From JXC_CKCJB K Full Join (Select CkName, CLCode, Sum(Amount * IOType) As Amount From v_cjkc Group By CkName, CLCode) V
  On V.CkName = K.CKName And V.CLCode = K.CLCode Order By 1, 2"
if [ -n "${WALK_SERVER:-}" ]; then
    host=${WALK_SERVER%:*} port=${WALK_SERVER##*:}
    run() { psql -At -F '|' -h "$host" -p "$port" -U postgres -d "$db" -c "$1"; }
    db=
    for d in $(psql -At -h "$host" -p "$port" -U postgres -d postgres -c \
               "Select datname From pg_database Where Not datistemplate And datname <> 'postgres'"); do
        case $d in *'$'*) continue ;; esac # a set being built, restored or put aside
        if [ "$(psql -At -h "$host" -p "$port" -U postgres -d "$d" -c \
                "Select Count(*) From information_schema.tables Where table_name = 'jxc_ckcjb'")" = 1 ] &&
           [ "$(psql -At -h "$host" -p "$port" -U postgres -d "$d" -c \
                "Select (Select Count(*) From jxc_iock) + (Select Count(*) From jxc_sfb)")" != 0 ]; then
            db=$d
        fi
    done
    echo "server database $db" > "$out"
else
    db=$(find "$WALK_HOME" -name '*.sys' -path '*Velbo销售管理*' ! -name 'vqcfg.sys' ! -name 'dbmng.sys' | head -1)
    run() { sqlite3 "$db" "$1"; }
    echo "set file $db" > "$out"
fi
[ -n "$db" ] || { echo "no account set found" >> "$out"; exit 1; }
run "$compare" >> "$out"
for q in "$@"; do
    echo "-- $q" >> "$out"
    run "$q" >> "$out"
done
# a row whose two quantities differ
if run "$compare" | awk -F'|' '{ d = $3 - $4; if (d > 0.00001 || d < -0.00001) bad = 1 } END { exit bad ? 0 : 1 }'; then
    echo "DIFFERENT" >> "$out"
    exit 1
fi
echo "same" >> "$out"
