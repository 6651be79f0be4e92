#!/bin/sh
# Installs the build into a folder of its own, then builds the example
# consumer against the installed library twice, with its CMake package and
# with pkg-config, and runs both. BRELVANE_CONSUMER_LDFLAGS, when set, goes
# to both links (the sanitizers' runtime of a library built with them).
set -u
build="$1"
source="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
run_logged() {
    log="$1"
    shift
    "$@" > "$work/$log" 2>&1 || { cat "$work/$log"; return 1; }
}
# The consumer's class must be the one the installed brelvane-cli writes.
check_consumer() {
    if "$2" > "$work/consumer.h" && cmp -s "$work/consumer.h" "$work/cli.h"; then
        passed=$((passed + 1))
    else
        echo "FAILED: the consumer built with $1 and the installed brelvane-cli disagree"
        failed=$((failed + 1))
    fi
}
run_logged install.log cmake --install "$build" --prefix "$work/prefix" || exit 1
printf 'int Count;\r\nTStrings *Items;' | "$work/prefix/bin/brelvane-cli" --class TSample --style standard > "$work/cli.h"

if run_logged configure.log cmake -S "$source/examples/consumer" -B "$work/consumer" -G Ninja \
        -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_EXE_LINKER_FLAGS="${BRELVANE_CONSUMER_LDFLAGS:-}" &&
    run_logged build.log cmake --build "$work/consumer"; then
    check_consumer "the CMake package" "$work/consumer/consumer"
else
    echo "FAILED: the consumer does not build with the CMake package"
    failed=$((failed + 1))
fi

pc=$(find "$work/prefix" -name brelvane.pc)
# shellcheck disable=SC2046,SC2086
if [ -n "$pc" ] && flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs brelvane) &&
    run_logged pkg-config.log ${CXX:-c++} -std=c++20 "$source/examples/consumer/main.cpp" \
        -o "$work/consumer-pc" $flags ${BRELVANE_CONSUMER_LDFLAGS:-}; then
    check_consumer pkg-config "$work/consumer-pc"
else
    echo "FAILED: the consumer does not build with pkg-config --cflags --libs brelvane"
    failed=$((failed + 1))
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
