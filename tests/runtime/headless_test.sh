#!/usr/bin/env bash
# The real program without a window and without a display: a first start on no settings file takes the
# template, Hamlib's own rigctl reads and sets the frequency, each stop signal ends it within 2 s through the
# unload sequence (the settings file written), and a table that cannot be opened ends it with status 1.
# Every message is one line on standard error beginning "qlm: ".
# Usage: headless_test.sh QLM
set -u
qlm=$1
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_RUNTIME_DIR
ini=$work/config/qlm/QLM4.INI
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
command -v rigctl >/dev/null || { echo "no rigctl (libhamlib-utils)"; exit 1; }

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
rig() { rigctl -m 2 -r "127.0.0.1:$port" "$@" 2>>"$work/rigctl.err"; }

# Starts qlm --headless with remote control and waits until it answers; sets pid.
start() {
    "$qlm" --headless --remote "$port" 2>"$work/err" &
    pid=$!
    local i
    for ((i = 0; i < 100; i++)); do
        rig f >/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "qlm --headless does not answer on port $port: $(cat "$work/err")"
    return 1
}

# Sends signal $1 and expects the program to end with status 0 within 2 s.
stop_by() {
    local t0 status elapsed
    t0=$(date +%s%N)
    kill -"$1" "$pid"
    for ((i = 0; i < 40; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    elapsed=$((($(date +%s%N) - t0) / 1000000))
    if kill -0 "$pid" 2>/dev/null; then
        fail "SIG$1 did not end qlm --headless within 2 s"
        kill -KILL "$pid"
    fi
    wait "$pid"
    status=$?
    pid=""
    [ "$status" = 0 ] || fail "SIG$1: exit status $status"
    [ "$elapsed" -le 2000 ] || fail "SIG$1 took $elapsed ms"
}

only_qlm_lines() {
    local bad
    bad=$(grep -v '^qlm: ' "$work/err")
    [ -z "$bad" ] || fail "$1: standard error holds lines without 'qlm: ': $bad"
}

# First start: no settings file; the template from the data folder, as the window's first start takes it.
start || exit 1
grep -q "^qlm: No frequency table is named in the settings file; using the template $XDG_DATA_HOME/qlm/QLM4.mdb.$" \
    "$work/err" || fail "first start: $(cat "$work/err")"
[[ "$(rig f)" =~ ^27[0-9]{6}$ ]] || fail "get_freq at the first start answered $(rig f)"
rig F 27205000 || fail "set_freq 27205000 refused"
[ "$(rig f)" = 27205000 ] || fail "get_freq after set_freq answered $(rig f)"
[ ! -e "$ini" ] || fail "the settings file was written before the end"
stop_by TERM
only_qlm_lines "first start"
grep -qx "MDB Filename=$XDG_DATA_HOME/qlm/QLM4.mdb" "$ini" || fail "settings after SIGTERM: $(cat "$ini")"
grep -qx 'SCAN_SPEED=50' "$ini" || fail "[CONFIG] not written whole: $(cat "$ini")"

# The next start tunes what was tuned; each stop signal writes [CONFIG] again.
for signal in INT HUP TERM; do
    sed -i '/^SCAN_SPEED=/d' "$ini"
    start || exit 1
    [ "$(rig f)" = 27205000 ] || fail "the start after SIG$signal's predecessor tuned $(rig f), not 27205000"
    stop_by "$signal"
    only_qlm_lines "SIG$signal"
    grep -qx "qlm: Remote control on 127.0.0.1:$port." "$work/err" || fail "SIG$signal: $(cat "$work/err")"
    grep -qx 'SCAN_SPEED=50' "$ini" || fail "SIG$signal did not write the settings: $(cat "$ini")"
done

# A table that cannot be opened ends the program with status 1 and the reason, writing nothing.
sed -i "s#^MDB Filename=.*#MDB Filename=$work/missing.mdb#" "$ini"
cp "$ini" "$work/before.ini"
timeout 20 "$qlm" --headless 2>"$work/err"
status=$?
[ "$status" = 1 ] || fail "an unusable table: exit status $status, expected 1: $(cat "$work/err")"
only_qlm_lines "unusable table"
grep -q "^qlm: Not a valid QLM Database file!" "$work/err" || fail "no reason given: $(cat "$work/err")"
grep -q "^qlm: There is no file dialog without a window" "$work/err" || fail "no end given: $(cat "$work/err")"
cmp -s "$ini" "$work/before.ini" || fail "an unusable table changed the settings file"

[ "$failures" = 0 ] && echo "qlm --headless starts, answers rigctl, ends on each stop signal and refuses a bad table"
exit $((failures > 0))
