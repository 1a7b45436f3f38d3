// The server side of the statement functions. Each function mirrors the
// run-time function of the same name (platform/runtime), so that a statement
// gives the same result on either engine. Names carry the prefix vb_; the
// translator renames the program's calls.
#include "platform/db/PgInstall.h"

namespace db::detail {

namespace {

// Raise the version whenever the script changes: databases with another
// version get the script again when a connection opens them.
constexpr int kVersion = 9;

// The script runs again over databases that already hold an earlier install, so each statement has
// to stand a second run: functions use CREATE OR REPLACE, the extension has IF NOT EXISTS, and
// domains and operators are created only after a look in the catalog. PostgreSQL lets CREATE OR
// REPLACE change a body, but it refuses a new return type or renamed input parameters; such a
// change needs a DROP FUNCTION first, and operators that use the function stand in the way of that
// drop.
const char* const kScript = R"SQL(
SET LOCAL check_function_bodies = off;
CREATE EXTENSION IF NOT EXISTS citext;
DO $do$
BEGIN
  IF to_regtype('vb_bit') IS NULL THEN CREATE DOMAIN vb_bit AS smallint; END IF;
  IF to_regtype('vb_memo') IS NULL THEN CREATE DOMAIN vb_memo AS citext; END IF;
END
$do$;

-- Counter columns: explicit values move the sequence on, as an auto-number
-- does. The engine calls vb_counter_catch_up after an insert that gives a
-- counter column its value; tables of earlier versions lose their triggers.
CREATE OR REPLACE FUNCTION vb_counter_catch_up(tbl regclass, col text) RETURNS void LANGUAGE plpgsql AS $f$
DECLARE seq text; mx bigint; lv bigint; called boolean;
BEGIN
  seq := pg_get_serial_sequence(tbl::text, col);
  IF seq IS NULL THEN RETURN; END IF;
  -- One catch-up of a table at a time, to the end of its transaction: two
  -- stations reading the sequence at once could set it back otherwise.
  PERFORM pg_advisory_xact_lock((770517::bigint << 32) | tbl::oid::bigint);
  EXECUTE format('SELECT max(%I) FROM %s', col, tbl) INTO mx;
  EXECUTE format('SELECT last_value, is_called FROM %s', seq) INTO lv, called;
  IF mx IS NOT NULL AND (mx > lv OR (mx = lv AND NOT called)) THEN
    PERFORM setval(seq, mx, true);
  END IF;
END
$f$;
DO $do$
DECLARE t record;
BEGIN
  FOR t IN SELECT tg.tgname, tg.tgrelid::regclass AS tbl FROM pg_trigger tg
           WHERE tg.tgname LIKE 'vb\_counter\_%' AND NOT tg.tgisinternal LOOP
    EXECUTE format('DROP TRIGGER %I ON %s', t.tgname, t.tbl);
  END LOOP;
END
$do$;
-- What the triggers of earlier versions call, until they are dropped.
CREATE OR REPLACE FUNCTION vb_counter_sync() RETURNS trigger LANGUAGE plpgsql AS $f$
BEGIN
  PERFORM vb_counter_catch_up(TG_RELID::regclass, TG_ARGV[0]);
  RETURN NULL;
END
$f$;

CREATE OR REPLACE FUNCTION vb_now() RETURNS timestamp LANGUAGE sql STABLE AS $$ SELECT date_trunc('second', localtimestamp) $$;
CREATE OR REPLACE FUNCTION vb_date() RETURNS timestamp LANGUAGE sql STABLE AS $$ SELECT current_date::timestamp $$;
CREATE OR REPLACE FUNCTION vb_time() RETURNS timestamp LANGUAGE sql STABLE AS $$
  SELECT timestamp '1899-12-30' + date_trunc('second', localtime)::interval $$;

-- Operators of the program's statements that the server lacks: "+" joins
-- texts, a date plus or minus a number moves by days, and a text compared
-- with a number compares as a number (Null when the text is none).
CREATE OR REPLACE FUNCTION vb_text_plus(text, text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT $1 || $2 $$;
CREATE OR REPLACE FUNCTION vb_date_plus(timestamp, double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$
  SELECT $1 + make_interval(secs => round($2 * 86400)) $$;
CREATE OR REPLACE FUNCTION vb_plus_date(double precision, timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$
  SELECT $2 + make_interval(secs => round($1 * 86400)) $$;
CREATE OR REPLACE FUNCTION vb_date_minus(timestamp, double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$
  SELECT $1 - make_interval(secs => round($2 * 86400)) $$;
CREATE OR REPLACE FUNCTION vb_tn_eq(text, double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT vb_parse_number($1) = $2 $$;
CREATE OR REPLACE FUNCTION vb_tn_ne(text, double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT vb_parse_number($1) <> $2 $$;
CREATE OR REPLACE FUNCTION vb_tn_lt(text, double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT vb_parse_number($1) < $2 $$;
CREATE OR REPLACE FUNCTION vb_tn_le(text, double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT vb_parse_number($1) <= $2 $$;
CREATE OR REPLACE FUNCTION vb_tn_gt(text, double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT vb_parse_number($1) > $2 $$;
CREATE OR REPLACE FUNCTION vb_tn_ge(text, double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT vb_parse_number($1) >= $2 $$;
CREATE OR REPLACE FUNCTION vb_nt_eq(double precision, text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT $1 = vb_parse_number($2) $$;
CREATE OR REPLACE FUNCTION vb_nt_ne(double precision, text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT $1 <> vb_parse_number($2) $$;
CREATE OR REPLACE FUNCTION vb_nt_lt(double precision, text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT $1 < vb_parse_number($2) $$;
CREATE OR REPLACE FUNCTION vb_nt_le(double precision, text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT $1 <= vb_parse_number($2) $$;
CREATE OR REPLACE FUNCTION vb_nt_gt(double precision, text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT $1 > vb_parse_number($2) $$;
CREATE OR REPLACE FUNCTION vb_nt_ge(double precision, text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT $1 >= vb_parse_number($2) $$;
DO $do$
DECLARE r record;
BEGIN
  FOR r IN SELECT * FROM (VALUES
      ('+', 'text', 'text', 'vb_text_plus'),
      ('+', 'timestamp', 'double precision', 'vb_date_plus'),
      ('+', 'double precision', 'timestamp', 'vb_plus_date'),
      ('-', 'timestamp', 'double precision', 'vb_date_minus'),
      ('=', 'text', 'double precision', 'vb_tn_eq'), ('<>', 'text', 'double precision', 'vb_tn_ne'),
      ('<', 'text', 'double precision', 'vb_tn_lt'), ('<=', 'text', 'double precision', 'vb_tn_le'),
      ('>', 'text', 'double precision', 'vb_tn_gt'), ('>=', 'text', 'double precision', 'vb_tn_ge'),
      ('=', 'double precision', 'text', 'vb_nt_eq'), ('<>', 'double precision', 'text', 'vb_nt_ne'),
      ('<', 'double precision', 'text', 'vb_nt_lt'), ('<=', 'double precision', 'text', 'vb_nt_le'),
      ('>', 'double precision', 'text', 'vb_nt_gt'), ('>=', 'double precision', 'text', 'vb_nt_ge')) AS o(name, l, rt, fn)
  LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_operator p
                   WHERE p.oprname = r.name AND p.oprleft = r.l::regtype AND p.oprright = r.rt::regtype
                     AND p.oprnamespace = current_schema()::regnamespace) THEN
      EXECUTE format('CREATE OPERATOR %s (LEFTARG = %s, RIGHTARG = %s, FUNCTION = %s)', r.name, r.l, r.rt, r.fn);
    END IF;
  END LOOP;
END
$do$;

-- The whole text as a number (blanks around, sign, "," groups, point, E or D
-- exponent, or &H / &O); Null when it is none.
CREATE OR REPLACE FUNCTION vb_radix(prefix text, digits text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE base int := CASE WHEN lower(prefix) = 'h' THEN 16 ELSE 8 END; v numeric := 0; i int;
BEGIN
  FOR i IN 1..length(digits) LOOP
    v := v * base + (position(lower(substr(digits, i, 1)) IN '0123456789abcdef') - 1);
  END LOOP;
  IF v <= 65535 THEN
    IF v >= 32768 THEN v := v - 65536; END IF;
  ELSIF v <= 4294967295 THEN
    IF v >= 2147483648 THEN v := v - 4294967296; END IF;
  END IF;
  RETURN v::double precision;
END
$f$;

CREATE OR REPLACE FUNCTION vb_parse_number(text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE t text; m text[];
BEGIN
  IF $1 IS NULL THEN RETURN NULL; END IF;
  t := regexp_replace($1, '^[ \t\n\r]+|[ \t\n\r]+$', '', 'g');
  IF t = '' THEN RETURN NULL; END IF;
  IF left(t, 1) = '&' THEN
    m := regexp_match(t, '^&([hH])([0-9a-fA-F]+)$');
    IF m IS NULL THEN m := regexp_match(t, '^&([oO])([0-7]+)$'); END IF;
    IF m IS NULL THEN RETURN NULL; END IF;
    RETURN vb_radix(m[1], m[2]);
  END IF;
  IF t !~ '^[+-]?([0-9][0-9,]*(\.[0-9]*)?|\.[0-9]+)([eEdD][+-]?[0-9]+)?$' THEN RETURN NULL; END IF;
  RETURN translate(replace(t, ',', ''), 'dD', 'ee')::double precision;
END
$f$;

-- The number at the start of a text.
CREATE OR REPLACE FUNCTION vb_val_text(text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE t text; m text[]; s text;
BEGIN
  IF $1 IS NULL THEN RETURN NULL; END IF;
  t := regexp_replace($1, '^[ \t\n]+', '');
  IF left(t, 1) = '&' THEN
    m := regexp_match(t, '^&[hH]([0-9a-fA-F]+)');
    IF m IS NOT NULL THEN RETURN vb_radix('h', m[1]); END IF;
    m := regexp_match(t, '^&[oO]([0-7]+)');
    IF m IS NOT NULL THEN RETURN vb_radix('o', m[1]); END IF;
    RETURN 0;
  END IF;
  m := regexp_match(t, '^([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+))(([eEdD])([+-]?[0-9]+))?');
  IF m IS NULL THEN RETURN 0; END IF;
  s := m[1];
  IF m[4] IS NOT NULL THEN s := s || 'e' || m[6]; END IF;
  RETURN s::double precision;
END
$f$;

CREATE OR REPLACE FUNCTION vb_trim_zeros(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN position('.' IN $1) > 0 THEN rtrim(rtrim($1, '0'), '.') ELSE $1 END $$;

-- General number text: 15 significant digits, E notation from 1E+15 up and below 0.0001.
CREATE OR REPLACE FUNCTION vb_numtext(double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE n numeric; a numeric; e int;
BEGIN
  IF $1 IS NULL THEN RETURN NULL; END IF;
  IF $1 = 0 THEN RETURN '0'; END IF;
  n := $1::numeric; -- 15 significant digits
  a := abs(n);
  e := floor(log(a))::int;
  IF e < -4 OR e >= 15 THEN
    RETURN CASE WHEN n < 0 THEN '-' ELSE '' END || vb_trim_zeros((a / power(10::numeric, e))::text)
           || 'E' || CASE WHEN e < 0 THEN '-' ELSE '+' END || lpad(abs(e)::text, 2, '0');
  END IF;
  RETURN vb_trim_zeros(n::text);
END
$f$;

CREATE OR REPLACE FUNCTION vb_is_date_type(regtype) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT $1 IN ('timestamp without time zone'::regtype, 'timestamp with time zone'::regtype, 'date'::regtype) $$;
CREATE OR REPLACE FUNCTION vb_is_number_type(regtype) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT $1 IN ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype, 'real'::regtype,
                'double precision'::regtype, 'numeric'::regtype) $$;

CREATE OR REPLACE FUNCTION vb_cstr(anyelement) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE t regtype := pg_typeof($1); ts timestamp;
BEGIN
  IF $1 IS NULL THEN RETURN NULL; END IF;
  IF t = 'boolean'::regtype THEN
    RETURN CASE WHEN $1::text IN ('true', 't') THEN 'True' ELSE 'False' END;
  ELSIF t IN ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype) THEN
    RETURN $1::text;
  ELSIF vb_is_number_type(t) THEN
    RETURN vb_numtext($1::text::double precision);
  ELSIF vb_is_date_type(t) THEN
    ts := $1::text::timestamp;
    IF ts::time = '00:00:00'::time THEN RETURN to_char(ts, 'YYYY-MM-DD'); END IF;
    RETURN to_char(ts, 'YYYY-MM-DD HH24:MI:SS');
  END IF;
  RETURN $1::text;
END
$f$;

-- A text in one of the date forms the program writes; Null when it is none.
CREATE OR REPLACE FUNCTION vb_cdate(text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE m text[]; y int; mo int; d int; h int; mi int; s int;
BEGIN
  IF $1 IS NULL THEN RETURN NULL; END IF;
  m := regexp_match($1, '^\s*(\d{4})([-/])(\d{1,2})\2(\d{1,2})(?:(?:\s+|T)(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d+)?)?)?\s*$');
  IF m IS NOT NULL THEN
    y := m[1]::int; mo := m[3]::int; d := m[4]::int;
    h := coalesce(m[5]::int, 0); mi := coalesce(m[6]::int, 0); s := coalesce(m[7]::int, 0);
    IF y < 100 OR mo < 1 OR mo > 12 OR d < 1
       OR d > extract(day FROM (make_date(y, mo, 1) + interval '1 month' - interval '1 day'))::int THEN
      RETURN NULL;
    END IF;
  ELSE
    m := regexp_match($1, '^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$');
    IF m IS NULL THEN RETURN NULL; END IF;
    y := 1899; mo := 12; d := 30;
    h := m[1]::int; mi := m[2]::int; s := coalesce(m[3]::int, 0);
  END IF;
  IF h > 23 OR mi > 59 OR s > 59 THEN RETURN NULL; END IF;
  RETURN make_timestamp(y, mo, d, h, mi, s);
END
$f$;

-- Date serials: days since 1899-12-30, the time of day as the fraction.
CREATE OR REPLACE FUNCTION vb_serial(timestamp) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE days int := $1::date - date '1899-12-30'; frac numeric := extract(epoch FROM $1::time) / 86400;
BEGIN
  RETURN (CASE WHEN days < 0 THEN days - frac ELSE days + frac END)::double precision;
END
$f$;

CREATE OR REPLACE FUNCTION vb_from_serial(double precision) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE whole double precision; secs numeric; days bigint;
BEGIN
  IF $1 < -657434 OR $1 >= 2958466 THEN RAISE EXCEPTION '溢出'; END IF;
  whole := trunc($1);
  secs := round((abs($1 - whole) * 86400)::numeric);
  days := whole::bigint;
  IF secs >= 86400 THEN
    secs := secs - 86400;
    days := days + CASE WHEN $1 < 0 THEN -1 ELSE 1 END;
  END IF;
  RETURN (date '1899-12-30' + days::int)::timestamp + make_interval(secs => secs::double precision);
END
$f$;

CREATE OR REPLACE FUNCTION vb_truth(boolean) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT $1 $$;
CREATE OR REPLACE FUNCTION vb_truth(double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT $1 <> 0 $$;
CREATE OR REPLACE FUNCTION vb_truth(text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN lower(btrim($1)) = 'true' THEN true WHEN lower(btrim($1)) = 'false' THEN false
              ELSE vb_parse_number($1) <> 0 END $$;

CREATE OR REPLACE FUNCTION vb_year(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(year FROM $1)::int $$;
CREATE OR REPLACE FUNCTION vb_month(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(month FROM $1)::int $$;
CREATE OR REPLACE FUNCTION vb_day(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT extract(day FROM $1)::int $$;
CREATE OR REPLACE FUNCTION vb_year(text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT vb_year(vb_cdate($1)) $$;
CREATE OR REPLACE FUNCTION vb_month(text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT vb_month(vb_cdate($1)) $$;
CREATE OR REPLACE FUNCTION vb_day(text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT vb_day(vb_cdate($1)) $$;

CREATE OR REPLACE FUNCTION vb_interval(text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE i text := lower(btrim($1));
BEGIN
  IF i IN ('yyyy', 'q', 'm', 'y', 'd', 'w', 'ww', 'h', 'n', 's') THEN RETURN i; END IF;
  RAISE EXCEPTION '无效的过程调用或参数';
END
$f$;

CREATE OR REPLACE FUNCTION vb_firstday(integer) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF $1 IS NULL THEN RETURN 1; END IF;
  IF $1 < 0 OR $1 > 7 THEN RAISE EXCEPTION '无效的过程调用或参数'; END IF;
  RETURN CASE WHEN $1 = 0 THEN 1 ELSE $1 END;
END
$f$;

-- 1 = the first day of the week.
CREATE OR REPLACE FUNCTION vb_weekday(timestamp, integer) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT ((extract(dow FROM $1)::int + 1 - vb_firstday($2) + 7) % 7) + 1 $$;

CREATE OR REPLACE FUNCTION vb_dateadd(text, double precision, timestamp) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE u text; k bigint; r timestamp;
BEGIN
  IF $2 IS NULL OR $3 IS NULL THEN RETURN NULL; END IF;
  u := vb_interval($1);
  IF abs($2) > 2147483647 THEN RAISE EXCEPTION '溢出'; END IF;
  k := round($2)::bigint; -- halves to even
  r := CASE u
         WHEN 'yyyy' THEN $3 + make_interval(years => k::int)
         WHEN 'q' THEN $3 + make_interval(months => (k * 3)::int)
         WHEN 'm' THEN $3 + make_interval(months => k::int)
         WHEN 'ww' THEN $3 + make_interval(days => (k * 7)::int)
         WHEN 'h' THEN $3 + make_interval(hours => k::int)
         WHEN 'n' THEN $3 + make_interval(mins => k::int)
         WHEN 's' THEN $3 + make_interval(secs => k)
         ELSE $3 + make_interval(days => k::int)
       END;
  IF extract(year FROM r) < 100 OR extract(year FROM r) > 9999 THEN RAISE EXCEPTION '无效的过程调用或参数'; END IF;
  RETURN r;
END
$f$;
CREATE OR REPLACE FUNCTION vb_dateadd(text, double precision, text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$
  SELECT vb_dateadd($1, $2, vb_cdate($3)) $$;

CREATE OR REPLACE FUNCTION vb_datediff(text, timestamp, timestamp, integer DEFAULT 1) RETURNS bigint LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE u text; f int;
BEGIN
  IF $2 IS NULL OR $3 IS NULL THEN RETURN NULL; END IF;
  u := vb_interval($1);
  CASE u
    WHEN 'yyyy' THEN RETURN extract(year FROM $3)::bigint - extract(year FROM $2)::bigint;
    WHEN 'q' THEN RETURN (extract(year FROM $3)::bigint * 4 + (extract(month FROM $3)::int - 1) / 3)
                       - (extract(year FROM $2)::bigint * 4 + (extract(month FROM $2)::int - 1) / 3);
    WHEN 'm' THEN RETURN (extract(year FROM $3)::bigint * 12 + extract(month FROM $3)::int)
                       - (extract(year FROM $2)::bigint * 12 + extract(month FROM $2)::int);
    WHEN 'w' THEN RETURN ($3::date - $2::date) / 7;
    WHEN 'ww' THEN
      f := vb_firstday($4);
      RETURN (($3::date - (vb_weekday($3, f) - 1)) - ($2::date - (vb_weekday($2, f) - 1))) / 7;
    WHEN 'h' THEN RETURN floor(extract(epoch FROM $3) / 3600)::bigint - floor(extract(epoch FROM $2) / 3600)::bigint;
    WHEN 'n' THEN RETURN floor(extract(epoch FROM $3) / 60)::bigint - floor(extract(epoch FROM $2) / 60)::bigint;
    WHEN 's' THEN RETURN floor(extract(epoch FROM $3))::bigint - floor(extract(epoch FROM $2))::bigint;
    ELSE RETURN $3::date - $2::date;
  END CASE;
END
$f$;
CREATE OR REPLACE FUNCTION vb_datediff(text, text, text, integer DEFAULT 1) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$
  SELECT vb_datediff($1, vb_cdate($2), vb_cdate($3), $4) $$;
CREATE OR REPLACE FUNCTION vb_datediff(text, timestamp, text, integer DEFAULT 1) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$
  SELECT vb_datediff($1, $2, vb_cdate($3), $4) $$;
CREATE OR REPLACE FUNCTION vb_datediff(text, text, timestamp, integer DEFAULT 1) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$
  SELECT vb_datediff($1, vb_cdate($2), $3, $4) $$;

CREATE OR REPLACE FUNCTION vb_datepart(text, timestamp, integer DEFAULT 1) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE u text; f int; jan1 timestamp;
BEGIN
  IF $2 IS NULL THEN RETURN NULL; END IF;
  u := vb_interval($1);
  CASE u
    WHEN 'yyyy' THEN RETURN extract(year FROM $2)::int;
    WHEN 'q' THEN RETURN (extract(month FROM $2)::int - 1) / 3 + 1;
    WHEN 'm' THEN RETURN extract(month FROM $2)::int;
    WHEN 'y' THEN RETURN extract(doy FROM $2)::int;
    WHEN 'w' THEN RETURN vb_weekday($2, $3);
    WHEN 'ww' THEN
      f := vb_firstday($3);
      jan1 := make_date(extract(year FROM $2)::int, 1, 1)::timestamp;
      RETURN (($2::date - (vb_weekday($2, f) - 1)) - (jan1::date - (vb_weekday(jan1, f) - 1))) / 7 + 1;
    WHEN 'h' THEN RETURN extract(hour FROM $2)::int;
    WHEN 'n' THEN RETURN extract(minute FROM $2)::int;
    WHEN 's' THEN RETURN floor(extract(second FROM $2))::int;
    ELSE RETURN extract(day FROM $2)::int;
  END CASE;
END
$f$;
CREATE OR REPLACE FUNCTION vb_datepart(text, text, integer DEFAULT 1) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT vb_datepart($1, vb_cdate($2), $3) $$;

CREATE OR REPLACE FUNCTION vb_cstr(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT $1 $$;

CREATE OR REPLACE FUNCTION vb_whole(double precision) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE r double precision := round($1); -- halves to even
BEGIN
  IF r < -2147483648 OR r > 2147483647 THEN RAISE EXCEPTION '溢出'; END IF;
  RETURN r::int;
END
$f$;

-- Text functions: the text forms do the work; values of other types go through CStr.
CREATE OR REPLACE FUNCTION vb_len(text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT length($1) $$;

CREATE OR REPLACE FUNCTION vb_left(text, double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE n int;
BEGIN
  IF $1 IS NULL OR $2 IS NULL THEN RETURN NULL; END IF;
  n := vb_whole($2);
  IF n < 0 THEN RAISE EXCEPTION '无效的过程调用或参数'; END IF;
  RETURN left($1, n);
END
$f$;

CREATE OR REPLACE FUNCTION vb_right(text, double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE n int;
BEGIN
  IF $1 IS NULL OR $2 IS NULL THEN RETURN NULL; END IF;
  n := vb_whole($2);
  IF n < 0 THEN RAISE EXCEPTION '无效的过程调用或参数'; END IF;
  IF n = 0 THEN RETURN ''; END IF;
  RETURN right($1, n);
END
$f$;

CREATE OR REPLACE FUNCTION vb_mid(text, double precision, double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE s int; n int;
BEGIN
  IF $1 IS NULL OR $2 IS NULL OR $3 IS NULL THEN RETURN NULL; END IF;
  s := vb_whole($2);
  n := vb_whole($3);
  IF s < 1 OR n < 0 THEN RAISE EXCEPTION '无效的过程调用或参数'; END IF;
  RETURN substr($1, s, n);
END
$f$;

CREATE OR REPLACE FUNCTION vb_mid(text, double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE s int;
BEGIN
  IF $1 IS NULL OR $2 IS NULL THEN RETURN NULL; END IF;
  s := vb_whole($2);
  IF s < 1 THEN RAISE EXCEPTION '无效的过程调用或参数'; END IF;
  RETURN substr($1, s);
END
$f$;

CREATE OR REPLACE FUNCTION vb_trim(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT btrim($1, ' ') $$;
CREATE OR REPLACE FUNCTION vb_ltrim(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT ltrim($1, ' ') $$;
CREATE OR REPLACE FUNCTION vb_rtrim(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT rtrim($1, ' ') $$;
CREATE OR REPLACE FUNCTION vb_ucase(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT upper($1) $$;
CREATE OR REPLACE FUNCTION vb_lcase(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT lower($1) $$;
CREATE OR REPLACE FUNCTION vb_val(text) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT vb_val_text($1) $$;

CREATE OR REPLACE FUNCTION vb_len(anyelement) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT vb_len(vb_cstr($1)) $$;
CREATE OR REPLACE FUNCTION vb_left(anyelement, double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT vb_left(vb_cstr($1), $2) $$;
CREATE OR REPLACE FUNCTION vb_right(anyelement, double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT vb_right(vb_cstr($1), $2) $$;
CREATE OR REPLACE FUNCTION vb_mid(anyelement, double precision, double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT vb_mid(vb_cstr($1), $2, $3) $$;
CREATE OR REPLACE FUNCTION vb_mid(anyelement, double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT vb_mid(vb_cstr($1), $2) $$;
CREATE OR REPLACE FUNCTION vb_trim(anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT vb_trim(vb_cstr($1)) $$;
CREATE OR REPLACE FUNCTION vb_ltrim(anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT vb_ltrim(vb_cstr($1)) $$;
CREATE OR REPLACE FUNCTION vb_rtrim(anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT vb_rtrim(vb_cstr($1)) $$;
CREATE OR REPLACE FUNCTION vb_ucase(anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT vb_ucase(vb_cstr($1)) $$;
CREATE OR REPLACE FUNCTION vb_lcase(anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT vb_lcase(vb_cstr($1)) $$;
CREATE OR REPLACE FUNCTION vb_val(anyelement) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT vb_val_text(vb_cstr($1)) $$;

CREATE OR REPLACE FUNCTION vb_cdbl(text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE v double precision;
BEGIN
  IF $1 IS NULL THEN RETURN NULL; END IF;
  v := vb_parse_number($1);
  IF v IS NULL THEN RAISE EXCEPTION '类型不匹配'; END IF;
  RETURN v;
END
$f$;

CREATE OR REPLACE FUNCTION vb_cdbl(anyelement) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE t regtype := pg_typeof($1);
BEGIN
  IF $1 IS NULL THEN RETURN NULL; END IF;
  IF t = 'boolean'::regtype THEN RETURN CASE WHEN $1::text IN ('true', 't') THEN -1 ELSE 0 END; END IF;
  IF vb_is_number_type(t) THEN RETURN $1::text::double precision; END IF;
  IF vb_is_date_type(t) THEN RETURN vb_serial($1::text::timestamp); END IF;
  RETURN vb_cdbl($1::text);
END
$f$;

CREATE OR REPLACE FUNCTION vb_clng(text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT vb_whole(vb_cdbl($1)) $$;
CREATE OR REPLACE FUNCTION vb_clng(anyelement) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT vb_whole(vb_cdbl($1)) $$;

-- Format: dates.
CREATE OR REPLACE FUNCTION vb_format_date(dt timestamp, ch text[], lit boolean[]) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE n int := coalesce(array_length(ch, 1), 0); i int := 1; j int; k int := 0; run int; w int; q int; p int;
        letter text; prev text; nxt text; fld text[] := '{}'; wid int[] := '{}'; txt text[] := '{}'; out text := ''; v int;
BEGIN
  WHILE i <= n LOOP
    IF lit[i] OR lower(ch[i]) NOT IN ('y', 'm', 'd', 'h', 'n', 's') THEN
      IF k = 0 OR fld[k] <> 'L' THEN
        k := k + 1; fld[k] := 'L'; wid[k] := 0; txt[k] := '';
      END IF;
      txt[k] := txt[k] || ch[i];
      i := i + 1;
      CONTINUE;
    END IF;
    letter := lower(ch[i]);
    j := i;
    WHILE j <= n AND NOT lit[j] AND lower(ch[j]) = letter LOOP j := j + 1; END LOOP;
    run := j - i;
    i := j;
    WHILE run > 0 LOOP
      k := k + 1; txt[k] := '';
      IF letter = 'y' THEN
        IF run >= 4 THEN fld[k] := 'Y4'; run := run - 4;
        ELSIF run >= 2 THEN fld[k] := 'Y2'; run := run - 2;
        ELSE fld[k] := 'DY'; run := run - 1;
        END IF;
        wid[k] := 0;
      ELSE
        w := CASE WHEN run >= 2 THEN 2 ELSE 1 END;
        run := run - w;
        fld[k] := upper(letter); wid[k] := w;
      END IF;
    END LOOP;
  END LOOP;
  -- "m" stands for minutes right after an hour or right before seconds.
  FOR q IN 1..k LOOP
    IF fld[q] = 'M' THEN
      prev := 'L';
      p := q - 1;
      WHILE p >= 1 LOOP
        IF fld[p] <> 'L' THEN prev := fld[p]; EXIT; END IF;
        p := p - 1;
      END LOOP;
      nxt := 'L';
      p := q + 1;
      WHILE p <= k LOOP
        IF fld[p] <> 'L' THEN nxt := fld[p]; EXIT; END IF;
        p := p + 1;
      END LOOP;
      IF prev = 'H' OR nxt = 'S' THEN fld[q] := 'N'; END IF;
    END IF;
  END LOOP;
  FOR q IN 1..k LOOP
    IF fld[q] = 'L' THEN out := out || txt[q]; CONTINUE; END IF;
    IF fld[q] = 'Y4' THEN out := out || to_char(extract(year FROM dt)::int, 'FM0000'); CONTINUE; END IF;
    IF fld[q] = 'Y2' THEN out := out || to_char(extract(year FROM dt)::int % 100, 'FM00'); CONTINUE; END IF;
    IF fld[q] = 'DY' THEN out := out || extract(doy FROM dt)::int::text; CONTINUE; END IF;
    v := CASE fld[q]
           WHEN 'M' THEN extract(month FROM dt)::int
           WHEN 'D' THEN extract(day FROM dt)::int
           WHEN 'H' THEN extract(hour FROM dt)::int
           WHEN 'N' THEN extract(minute FROM dt)::int
           ELSE floor(extract(second FROM dt))::int
         END;
    out := out || CASE WHEN wid[q] = 2 THEN to_char(v, 'FM00') ELSE v::text END;
  END LOOP;
  RETURN out;
END
$f$;

CREATE OR REPLACE FUNCTION vb_group_thousands(text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE n int := length($1); i int; out text := '';
BEGIN
  FOR i IN 1..n LOOP
    IF i > 1 AND (n - i + 1) % 3 = 0 THEN out := out || ','; END IF;
    out := out || substr($1, i, 1);
  END LOOP;
  RETURN out;
END
$f$;

-- Format: one section of a number pattern, for a magnitude v >= 0.
CREATE OR REPLACE FUNCTION vb_format_section(v double precision, ch text[], lit boolean[], a int, b int,
                                             OUT txt text, OUT zero boolean) LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE m int := greatest(b - a + 1, 0); item text[] := '{}'; tch text[] := '{}'; i int; c text; it text;
        seen_point boolean := false; percent boolean := false; point_at int := 0; int_end int;
        first_int int := 0; last_int int := 0; grouping boolean := false; interleaved boolean := false; scale int := 0;
        frac_slots int[] := '{}'; nf int; d numeric; int_digits text; fd text; frac_shown boolean[] := '{}';
        any_frac boolean; int_slots int[] := '{}'; cnt int; min_width int := 0; slot_text text[] := '{}';
        pos int; k int; int_text text; f int := 0;
BEGIN
  FOR i IN 1..m LOOP
    c := ch[a + i - 1];
    IF lit[a + i - 1] THEN it := 'L';
    ELSIF c = '0' THEN it := '0';
    ELSIF c = '#' THEN it := '#';
    ELSIF c = ',' THEN it := CASE WHEN seen_point THEN 'L' ELSE ',' END;
    ELSIF c = '%' THEN it := '%'; percent := true;
    ELSIF c = '.' THEN
      IF NOT seen_point THEN it := '.'; seen_point := true; ELSE it := 'L'; END IF;
    ELSE it := 'L';
    END IF;
    item[i] := it; tch[i] := c;
    IF it = '.' THEN point_at := i; END IF;
  END LOOP;
  int_end := CASE WHEN point_at = 0 THEN m + 1 ELSE point_at END;
  FOR i IN 1..int_end - 1 LOOP
    IF item[i] IN ('0', '#') THEN
      IF first_int = 0 THEN first_int := i; END IF;
      last_int := i;
    END IF;
  END LOOP;
  FOR i IN 1..int_end - 1 LOOP
    IF item[i] = ',' THEN
      IF first_int > 0 AND i > first_int AND i < last_int THEN grouping := true;
      ELSIF last_int > 0 AND i > last_int THEN scale := scale + 1;
      END IF;
    ELSIF item[i] = 'L' AND first_int > 0 AND i > first_int AND i < last_int THEN
      interleaved := true;
    END IF;
  END LOOP;
  FOR i IN int_end + 1..m LOOP
    IF item[i] IN ('0', '#') THEN frac_slots := frac_slots || i; END IF;
  END LOOP;
  nf := coalesce(array_length(frac_slots, 1), 0);

  d := v::numeric; -- 15 significant digits
  IF d <> 0 THEN d := d * power(10::numeric, (CASE WHEN percent THEN 2 ELSE 0 END) - 3 * scale); END IF;
  d := round(d, nf); -- halves away from zero
  zero := d = 0;
  int_digits := CASE WHEN trunc(d) = 0 THEN '' ELSE trunc(d)::text END;
  fd := CASE WHEN position('.' IN d::text) > 0 THEN split_part(d::text, '.', 2) ELSE '' END;
  fd := rpad(fd, nf, '0');

  FOR k IN 1..nf LOOP frac_shown[k] := true; END LOOP;
  k := nf;
  WHILE k >= 1 LOOP
    IF item[frac_slots[k]] = '#' AND substr(fd, k, 1) = '0' THEN frac_shown[k] := false; ELSE EXIT; END IF;
    k := k - 1;
  END LOOP;
  any_frac := nf > 0 AND frac_shown[1];

  IF first_int > 0 THEN
    FOR i IN first_int..last_int LOOP
      IF item[i] IN ('0', '#') THEN int_slots := int_slots || i; END IF;
    END LOOP;
  END IF;
  cnt := coalesce(array_length(int_slots, 1), 0);
  FOR k IN 1..cnt LOOP
    IF item[int_slots[k]] = '0' THEN min_width := cnt - k + 1; EXIT; END IF;
  END LOOP;
  IF length(int_digits) < min_width THEN int_digits := repeat('0', min_width - length(int_digits)) || int_digits; END IF;

  IF interleaved THEN
    pos := length(int_digits);
    k := cnt;
    WHILE k >= 1 LOOP
      IF k = 1 THEN
        slot_text[int_slots[1]] := substr(int_digits, 1, greatest(pos, 0));
      ELSIF pos > 0 THEN
        slot_text[int_slots[k]] := substr(int_digits, pos, 1);
        pos := pos - 1;
      END IF;
      k := k - 1;
    END LOOP;
  END IF;
  int_text := CASE WHEN grouping THEN vb_group_thousands(int_digits) ELSE int_digits END;

  txt := '';
  FOR i IN 1..m LOOP
    it := item[i];
    IF i < int_end THEN
      IF it IN ('0', '#') THEN
        IF interleaved THEN txt := txt || coalesce(slot_text[i], '');
        ELSIF i = first_int THEN txt := txt || int_text;
        END IF;
      ELSIF it = 'L' THEN txt := txt || tch[i];
      ELSIF it = '%' THEN txt := txt || '%';
      END IF;
      CONTINUE;
    END IF;
    IF i = int_end THEN
      IF first_int = 0 THEN txt := txt || int_text; END IF;
      IF nf = 0 OR any_frac THEN txt := txt || '.'; END IF;
      CONTINUE;
    END IF;
    IF it IN ('0', '#') THEN
      f := f + 1;
      IF frac_shown[f] THEN txt := txt || substr(fd, f, 1); END IF;
    ELSIF it = '%' THEN txt := txt || '%';
    ELSE txt := txt || tch[i];
    END IF;
  END LOOP;
END
$f$;

CREATE OR REPLACE FUNCTION vb_format_number(x double precision, ch text[], lit boolean[]) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE n int := coalesce(array_length(ch, 1), 0); starts int[] := ARRAY[1]; ends int[] := '{}'; i int; r record;
BEGIN
  FOR i IN 1..n LOOP
    IF NOT lit[i] AND ch[i] = ';' THEN
      ends := ends || (i - 1);
      starts := starts || (i + 1);
    END IF;
  END LOOP;
  ends := ends || n;
  IF x < 0 AND array_length(starts, 1) > 1 AND ends[2] >= starts[2] THEN
    r := vb_format_section(-x, ch, lit, starts[2], ends[2]);
    RETURN r.txt;
  END IF;
  IF x = 0 AND array_length(starts, 1) > 2 AND ends[3] >= starts[3] THEN
    r := vb_format_section(0, ch, lit, starts[3], ends[3]);
    RETURN r.txt;
  END IF;
  r := vb_format_section(abs(x), ch, lit, starts[1], ends[1]);
  IF x < 0 AND NOT r.zero THEN RETURN '-' || r.txt; END IF;
  RETURN r.txt;
END
$f$;

-- Format: the value already split by kind (date, number or text) and its CStr.
CREATE OR REPLACE FUNCTION vb_format_value(is_date boolean, is_num boolean, ts timestamp, x double precision, s text,
                                           cs text, pattern text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE ch text[] := '{}'; lit boolean[] := '{}'; n int := length(pattern); i int := 1; c text;
        kind text := 'x'; date_seen boolean := false; dt timestamp; num double precision;
BEGIN
  WHILE i <= n LOOP
    c := substr(pattern, i, 1);
    IF c = '"' THEN
      i := i + 1;
      WHILE i <= n AND substr(pattern, i, 1) <> '"' LOOP
        ch := ch || substr(pattern, i, 1); lit := lit || true; i := i + 1;
      END LOOP;
      i := i + 1;
    ELSIF c = '\' AND i < n THEN
      ch := ch || substr(pattern, i + 1, 1); lit := lit || true; i := i + 2;
    ELSE
      ch := ch || c; lit := lit || false; i := i + 1;
    END IF;
  END LOOP;
  FOR i IN 1..coalesce(array_length(ch, 1), 0) LOOP
    IF NOT lit[i] THEN
      IF ch[i] IN ('0', '#') THEN kind := 'n'; EXIT; END IF;
      IF lower(ch[i]) IN ('y', 'm', 'd', 'h', 'n', 's') THEN date_seen := true; END IF;
    END IF;
  END LOOP;
  IF kind <> 'n' THEN kind := CASE WHEN date_seen THEN 'd' ELSE 'x' END; END IF;
  IF kind = 'x' THEN kind := CASE WHEN is_date THEN 'd' ELSE 'n' END; END IF;

  IF kind = 'd' THEN
    IF is_date THEN
      dt := ts;
    ELSIF s IS NOT NULL AND vb_cdate(s) IS NOT NULL THEN
      dt := vb_cdate(s);
    ELSIF is_num OR vb_parse_number(s) IS NOT NULL THEN
      num := CASE WHEN is_num THEN x ELSE vb_parse_number(s) END;
      IF num < -657434 OR num >= 2958466 THEN RETURN cs; END IF;
      dt := vb_from_serial(num);
    ELSE
      RETURN cs;
    END IF;
    RETURN vb_format_date(dt, ch, lit);
  END IF;

  IF is_date THEN num := vb_serial(ts);
  ELSIF is_num THEN num := x;
  ELSIF vb_parse_number(s) IS NOT NULL THEN num := vb_parse_number(s);
  ELSIF vb_cdate(s) IS NOT NULL THEN num := vb_serial(vb_cdate(s));
  ELSE RETURN cs;
  END IF;
  RETURN vb_format_number(num, ch, lit);
END
$f$;

CREATE OR REPLACE FUNCTION vb_format(anyelement, text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE t regtype := pg_typeof($1);
BEGIN
  IF $1 IS NULL THEN RETURN NULL; END IF;
  IF $2 IS NULL OR $2 = '' THEN RETURN vb_cstr($1); END IF;
  IF vb_is_date_type(t) THEN
    RETURN vb_format_value(true, false, $1::text::timestamp, NULL, NULL, vb_cstr($1), $2);
  ELSIF t = 'boolean'::regtype THEN
    RETURN vb_format_value(false, true, NULL, CASE WHEN $1::text IN ('true', 't') THEN -1 ELSE 0 END, NULL, vb_cstr($1), $2);
  ELSIF vb_is_number_type(t) THEN
    RETURN vb_format_value(false, true, NULL, $1::text::double precision, NULL, vb_cstr($1), $2);
  END IF;
  RETURN vb_format_value(false, false, NULL, NULL, $1::text, $1::text, $2);
END
$f$;

CREATE OR REPLACE FUNCTION vb_format(text, text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF $1 IS NULL THEN RETURN NULL; END IF;
  IF $2 IS NULL OR $2 = '' THEN RETURN $1; END IF;
  RETURN vb_format_value(false, false, NULL, NULL, $1, $1, $2);
END
$f$;
)SQL";

} // namespace

// Gives the statement that becomes the body of vb_functions_version, at present SELECT 9.
// PgInstallScript builds that function from this text, so the number installed in a database and
// the number returned here both come from kVersion and change together.
QByteArray PgFunctionsVersionBody()
{
    // QByteArray::number writes plain ASCII digits without grouping, so the text is the same under
    // every locale.
    return "SELECT " + QByteArray::number(kVersion);
}

// Joins the fixed script and the version function into one text. The version function comes last,
// so a run that stops at an earlier error does not reach it, and the database does not report a
// version whose functions it lacks.
QString PgInstallScript()
{
    // The error messages in the script are Chinese, so the literal must be stored as UTF-8 by the
    // compiler and read back with fromUtf8. The call to arg belongs to the short second text only.
    // The large script stays out of the search for %1 and its own percent signs, such as those of
    // format() and LIKE, remain as they are. The version body is ASCII, so fromLatin1 is enough
    // for it.
    return QString::fromUtf8(kScript)
           + QStringLiteral("\nCREATE OR REPLACE FUNCTION vb_functions_version() RETURNS integer LANGUAGE sql IMMUTABLE AS $$ %1 $$;\n")
                 .arg(QString::fromLatin1(PgFunctionsVersionBody()));
}

} // namespace db::detail
