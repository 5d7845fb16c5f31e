#!/bin/sh
# Runs a command on a private X server with the xcb platform; exits 77 (skip) when Xvfb is not installed.
# The server picks a free display itself (-displayfd), so parallel tests never race for one.
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: Xvfb is not installed"; exit 77; }
number=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -f "$number"' EXIT
tries=0
while [ ! -s "$number" ] && [ $tries -lt 300 ]; do
  kill -0 $server 2>/dev/null || { echo "Xvfb did not start"; exit 1; }
  sleep 0.1
  tries=$((tries + 1))
done
[ -s "$number" ] || { echo "Xvfb did not start in time"; exit 1; }
DISPLAY=":$(head -n 1 "$number")" QT_QPA_PLATFORM=xcb "$@"
