#!/bin/sh
# The README's example: the two files of the qt style, written by brelvane-cli
# into a copy of examples/qt-project, build warning-free as a Qt 6 CMake
# project (moc through AUTOMOC) whose program reads back every member.
# Usage: qt_project.sh BRELVANE_CLI EXAMPLES_DIR
set -eu
cli="$1"
examples="$2"
command -v cmake >/dev/null && pkg-config --exists Qt6Core || {
    echo "CMake or Qt 6 Core is missing"
    exit 77
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$examples/qt-project" "$work/project"
cd "$work/project"
"$cli" --style=qt --class TSample -o TSample.h --source TSample.cpp "$examples/declarations.txt"
cmake -S . -B build -G Ninja -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" > "$work/log" 2>&1 &&
    cmake --build build >> "$work/log" 2>&1 || {
    cat "$work/log"
    echo "FAILED: the Qt 6 project does not build the two files"
    exit 1
}
build/sample
