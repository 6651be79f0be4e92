#!/bin/sh
# A class of the qt preset (Declarations: Cpp) with one member of each kind
# that the C++ reader accepts (cpp_members.txt), in a header and a source
# file and with its definitions inside the class, goes through moc, compiles
# with g++ -std=c++20 -Wall -Wextra -Wpedantic -Werror -Wfloat-equal, links
# against Qt 6 Core and runs: every member set and read back, its NOTIFY
# signal counted (once per change, not again for an equal value). The same
# with Properties: QPropertyBindable (cpp_members_bindable.txt), where a
# binding follows its source.
# Usage: cpp_members.sh BRELVANE_CLI MOC SOURCE_DIR
set -u
cli="$1"
moc="$2"
here="$3"
. "$here/cpp_common.sh"

# run NAME STYLE-FILE-TEXT MEMBERS MAIN [SOURCE-FILE]: generates Person in
# $work/NAME, builds it with MAIN and runs it.
run() {
    dir="$work/$1"
    mkdir -p "$dir"
    printf '%s\n' "$2" > "$dir/style.brelvane"
    if [ "${5:-source}" = source ]; then
        set -- "$1" "$2" "$3" "$4" -o "$dir/Person.h" --source "$dir/Person.cpp"
    else
        set -- "$1" "$2" "$3" "$4" -o "$dir/Person.h"
    fi
    name="$1"
    members="$3"
    main="$4"
    shift 4
    if ! "$cli" --style-file "$dir/style.brelvane" --class Person --eol lf "$@" "$members"; then
        fail "$name: brelvane-cli"
        return
    fi
    cp "$here/$main" "$dir/main.cpp"
    # shellcheck disable=SC2086
    if compile_qt "$dir" && $cxx "$dir"/*.o -o "$dir/program" $qt_libs >> "$dir/log" 2>&1; then
        pass
        if "$dir/program" > "$dir/run" 2>&1 && grep -q " 0 failed$" "$dir/run"; then
            echo "$name: $(cat "$dir/run")"
            pass
        else
            cat "$dir/run"
            fail "$name: the checks of its members"
        fi
    else
        cat "$dir/log"
        fail "$name does not go through moc and compile warning-free"
    fi
}

# expect_line NAME TEXT: the header holds TEXT as a line.
expect_line() {
    if grep -qxF "$2" "$work/$1/Person.h"; then pass; else fail "$1: no line « $2 »"; fi
}

run qt "BasedOnStyle: qt" "$here/cpp_members.txt" cpp_members_main.cpp &
run qt-inline "BasedOnStyle: qt
Definitions: Inline" "$here/cpp_members.txt" cpp_members_main.cpp header &
# GetterReturn: ConstReference: a bindable property's getter still returns
# by value (its value is a temporary), a const member's by reference.
run qt-bindable "BasedOnStyle: qt
Properties: QPropertyBindable
GetterReturn: ConstReference" "$here/cpp_members_bindable.txt" cpp_members_bindable_main.cpp &
wait
expect_line qt "    double m_ratio = 0.5; // the ratio"
expect_line qt "    int m_commented{}; /* a block comment */"
expect_line qt "    unsigned int m_bits : 4{};"
expect_line qt "    std::atomic<bool> m_ready{false};"
expect_line qt "    Q_PROPERTY(Foo* foo READ foo NOTIFY fooChanged)"
expect_line qt "    Q_PROPERTY(int fixed READ fixed CONSTANT)"
if [ "$(grep -c 'Q_OBJECT' "$work/qt/Person.h")" -eq 1 ]; then pass; else fail "qt: one Q_OBJECT"; fi
expect_line qt-bindable "    using TableType = std::map<int, std::string>;"

report
