#!/usr/bin/env bash
# The channel-list commands of the real program, with no display: exit status, standard output, a line on
# standard error and its reasons one a line, and files left as they were after a refusal.
# Usage: cli_test.sh QLM TEMPLATE.mdb DATA_DIR
set -u
qlm=$1 template=$2 data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS STDOUT-PATTERN STDERR-LINES -- ARGS...
expect() {
    local status=$1 pattern=$2 lines=$3
    shift 4
    "$qlm" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" = "$status" ] || fail "qlm $*: exit $got, expected $status ($(cat "$work/err"))"
    [ -z "$pattern" ] || grep -q -e "$pattern" "$work/out" || fail "qlm $*: no '$pattern' in standard output: $(head -c 300 "$work/out")"
    [ "$(wc -l <"$work/err")" = "$lines" ] || fail "qlm $*: $(wc -l <"$work/err") lines on standard error"
}

cp "$template" "$work/QLM4.mdb"
expect 0 '^ASCII,FREQ,CHANNEL ID,LOCK_OUT' 0 -- --export-table "$work/QLM4.mdb"
expect 0 'Exported 256 records of QLM4.mdb' 0 -- --export-table "$work/QLM4.mdb" "$work/table.csv"
cp "$template" "$work/copy.mdb"
expect 0 'Imported 256 records into copy.mdb after the 256 it held.' 0 -- --import-table "$work/table.csv" "$work/copy.mdb" --append
expect 0 'Imported 256 records into copy.mdb in place of the 512 it held.' 0 -- --import-table "$work/table.csv" "$work/copy.mdb"
cmp -s <("$qlm" --export-table "$work/copy.mdb") "$work/table.csv" || fail "the round trip changed the table"

printf 'ASCII,FREQ\n1,27.000\nx,27.010\n' >"$work/bad.csv"
cp "$work/copy.mdb" "$work/before.mdb"
expect 1 '' 2 -- --import-table "$work/bad.csv" "$work/copy.mdb"
grep -q '^qlm: Nothing was imported into copy.mdb: 1 row of .* is rejected:$' "$work/err" || fail "bad row: $(cat "$work/err")"
grep -q '^line 3: ASCII "x"' "$work/err" || fail "bad row: $(cat "$work/err")"
cmp -s "$work/copy.mdb" "$work/before.mdb" || fail "a refused import changed the table"

expect 1 '' 1 -- --export-bank 1
grep -q 'names no database file' "$work/err" || fail "no database: $(cat "$work/err")"
mkdir -p "$work/config/qlm"
printf '[CONFIG]\nMDB Filename=%s\n' "$work/QLM4.mdb" >"$work/config/qlm/QLM4.INI"
expect 0 '^line 44: 27.999 MHz' 0 -- --import-bank 2 "$data/CB 40 Channels.csv"
expect 0 '^40,CB CH 40,27.405000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,50W,' 0 -- --export-bank 2
cp "$work/config/qlm/QLM4.INI" "$work/before.ini"
expect 1 '' 5 -- --import-bank 2 "$data/US Calling Frequencies.csv"
cmp -s "$work/config/qlm/QLM4.INI" "$work/before.ini" || fail "a refused import changed the settings file"

expect 2 '' 1 -- --export-bank 12
expect 2 '' 1 -- --import-table only-one.csv
expect 0 '--import-bank N FILE.csv' 0 -- --help

[ "$failures" = 0 ] && echo "all channel-list commands behave"
exit $((failures > 0))
