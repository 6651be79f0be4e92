#!/bin/sh
# brelvane-cli as a process: a full standard output fails with exit 2.
cli="$1"
printf 'int Count;\r\n' | "$cli" --class T > /dev/full 2> /dev/null
status=$?
if [ "$status" -ne 2 ]; then
    echo "writing to /dev/full exited $status, expected 2"
    exit 1
fi
printf 'int Count;\r\n' | "$cli" --class T > /dev/null || { echo "a plain run failed"; exit 1; }
echo "1 passed, 0 failed"
