#!/bin/sh
# Installs the build into a folder of its own, then builds and runs the
# example consumer against the installed package.
set -u
build="$1"
source="$2"
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
cmake -S "$source/examples/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" "$@" \
    > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/consumer" > "$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
"$work/consumer/consumer" > "$work/consumer.h" || exit 1
printf 'int Count;\r\nTStrings *Items;' | "$work/prefix/bin/brelvane-cli" --class TSample --style standard > "$work/cli.h"
if ! cmp -s "$work/consumer.h" "$work/cli.h"; then
    echo "the consumer and the installed brelvane-cli disagree"
    exit 1
fi
echo "1 passed, 0 failed"
