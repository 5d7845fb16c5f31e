#!/usr/bin/env bash
# One QLM per settings file: while one runs (headless or with its window), a second one, with its window or
# without, and a bank import are refused with one line naming the process that holds the file, and nothing
# is written. A holder killed outright leaves no lock behind.
# Usage: second_instance_test.sh QLM TEMPLATE.mdb CHANNELS_DATA_DIR
set -u
qlm=$1 template=$2 data=$3
work=$(mktemp -d)
holder="" second=""
trap 'for p in $holder $second; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
ini=$work/config/qlm/QLM4.INI
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/config/qlm" "$work/data/qlm"
cp "$template" "$work/data/qlm/QLM4.mdb"
printf '[CONFIG]\nLPT_PORT=True\nSCAN_SPEED=50\nBANK_LOADED=BANK 1\nTX_FREQ=27.405\nLAST_FREQ=30\nMDB Filename=%s\n[BANK 1]\n0=27.405\n' \
    "$work/data/qlm/QLM4.mdb" >"$ini"

# Waits until file $1 holds a line matching $2, at most 10 s.
await() {
    local i
    for ((i = 0; i < 100; i++)); do
        grep -q -e "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
snapshot() { md5sum "$ini" "$work/data/qlm/QLM4.mdb" "$ini.lock"; }

# Starts the holder (its arguments) and waits until it holds the lock and runs.
hold() {
    "$qlm" "$@" 2>"$work/holder.err" &
    holder=$!
    await "$ini.lock" "^$holder\$" || fail "qlm $* took no lock: $(cat "$work/holder.err")"
    sleep 1
    kill -0 "$holder" 2>/dev/null || fail "qlm $* ended: $(cat "$work/holder.err")"
}
release() {
    kill -TERM "$holder"
    wait "$holder" || fail "the holder ended with status $?"
    holder=""
}

# What a program said on standard error, but for the line that QLM run as root adds (tests may run as root).
said() { grep -v '^qlm: running as root' "$work/err" || true; }

# A second program that must end at once with status 1 and one line naming the holder.
expect_refusal() {
    timeout 20 "$qlm" "$@" >"$work/out" 2>"$work/err.all"
    local status=$?
    grep -v '^qlm: running as root' "$work/err.all" >"$work/err" || true
    [ "$status" = 1 ] || fail "qlm $*: exit status $status, expected 1"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "qlm $*: $(wc -l <"$work/err") lines on standard error: $(cat "$work/err")"
    grep -q "^qlm: The settings file $ini is in use by process $holder (.*qlm.*); only one QLM may run on a settings file.$" \
        "$work/err" || fail "qlm $*: $(cat "$work/err")"
}

# The window refuses in a message box, and says so on standard error too; it waits for the box, so it is
# ended by a signal once it has said it.
expect_window_refusal() {
    "$qlm" >"$work/out" 2>"$work/err" &
    second=$!
    await "$work/err" "is in use by process $holder" || fail "the second window said: $(cat "$work/err")"
    kill -0 "$second" 2>/dev/null || fail "the second window shows no box"
    kill -TERM "$second"
    wait "$second"
    second=""
    # Qt's offscreen platform adds words of its own about the box.
    [ "$(said | grep -c '^qlm: ')" = 1 ] || fail "the second window: $(cat "$work/err")"
}

for first in "--headless" ""; do
    hold $first
    before=$(snapshot)
    expect_refusal --headless
    expect_refusal --import-bank 1 "$data/CB 40 Channels.csv"
    expect_window_refusal
    [ "$(snapshot)" = "$before" ] || fail "a refused QLM changed a file while 'qlm $first' ran"
    # Reading a bank takes no lock.
    "$qlm" --export-bank 1 >/dev/null 2>"$work/err" || fail "--export-bank while 'qlm $first' ran: $(cat "$work/err")"
    release
done

# A holder killed outright: its lock goes with it, and the file it leaves behind blocks nothing.
hold --headless
kill -KILL "$holder"
wait "$holder" 2>/dev/null
holder=""
"$qlm" --import-bank 1 "$data/CB 40 Channels.csv" >"$work/out" 2>"$work/err" ||
    fail "--import-bank after a killed QLM: $(cat "$work/err")"

[ "$failures" = 0 ] && echo "a second QLM on one settings file is refused and writes nothing"
exit $((failures > 0))
