#!/bin/sh
# brelvane without a display: one message on standard error, exit code 0.
app="$1"
message=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app" extra arguments 2>&1 >/dev/null)
status=$?
if [ "$status" -ne 0 ]; then
    echo "exit code $status, expected 0"
    exit 1
fi
case "$message" in
    *brelvane*) ;;
    *) echo "no message: $message"; exit 1 ;;
esac
echo "1 passed, 0 failed"
