# Sourced by cpp_members.sh, real_forms.sh and random_cpp.sh: the compiler,
# its flags and Qt's, and the checks' counts. Sets $work, removed on exit.
# Qt's headers are read as system headers (-isystem), as CMake reads an
# imported target's: a warning inside them (Q_OBJECT_BINDABLE_PROPERTY
# compares a double with "==") is not the generated code's.
command -v pkg-config >/dev/null && pkg-config --exists Qt6Core && [ -x "$moc" ] || {
    echo "Qt 6 Core or moc is missing"
    exit 77
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cxx="${CXX:-g++}"
flags="-std=c++20 -Wall -Wextra -Wpedantic -Werror -Wfloat-equal -fPIC"
qt_modules=Qt6Core
pkg-config --exists Qt6Gui && qt_modules="Qt6Core Qt6Gui"
qt_cflags=$(pkg-config --cflags $qt_modules | sed 's/\(^\| \)-I/\1-isystem /g')
qt_libs=$(pkg-config --libs $qt_modules)
# The types' header, precompiled once with the flags of every compile (each
# compile of Qt's headers alone takes seconds); the header itself if it fails.
mkdir -p "$work/pch"
cp "$here/types_cpp.h" "$work/pch/types_cpp.h"
prelude="$work/pch/types_cpp.h"
# shellcheck disable=SC2086
$cxx $flags $qt_cflags -x c++-header "$prelude" -o "$prelude.gch" > "$work/pch/log" 2>&1 ||
    rm -f "$prelude.gch"

# Each check appends a line to $work/results, so that checks run in the
# background count too; report prints the counts and fails on a failure.
: > "$work/results"
pass() { echo passed >> "$work/results"; }
fail() {
    echo "FAILED: $1" >> "$work/results"
    echo "FAILED: $1"
}
report() {
    passed=$(grep -c '^passed$' "$work/results")
    failed=$(grep -c '^FAILED' "$work/results")
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

# throttle: after a job started in the background, waits for the running
# ones once $jobs of them run (BRELVANE_TEST_JOBS, else the processors).
jobs="${BRELVANE_TEST_JOBS:-$(nproc 2>/dev/null || echo 4)}"
running=0
throttle() {
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
}

# compile_qt DIR: moc of every header of DIR with Q_OBJECT and a warning-free compile of
# every .cpp of DIR with the moc outputs, side by side, objects only.
compile_qt() {
    (
        cd "$1" || exit 1
        for header in *.h; do
            grep -q 'Q_OBJECT' "$header" || continue
            "$moc" "$header" -o "moc_${header%.h}.cpp" || exit 1
        done
        # shellcheck disable=SC2086
        for source in *.cpp; do
            $cxx $flags -include "$prelude" $qt_cflags -I. -I"$here" -c "$source" \
                -o "${source%.cpp}.o" || echo "$source" > failed &
        done
        wait
        [ ! -e failed ]
    ) > "$1/log" 2>&1
}
