#!/bin/sh
# Runs a command on a private X server with the xcb platform; exits 77 (skip) when Xvfb is not installed.
command -v xvfb-run >/dev/null 2>&1 || { echo "SKIP: xvfb-run is not installed"; exit 77; }
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
