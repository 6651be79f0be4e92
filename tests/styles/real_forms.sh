#!/bin/sh
# Every line of real_forms.txt, a member declaration in a form that C++, Qt
# or KDE class headers use, read alone by the qt preset: a line marked
# "refused" exits 1 naming line 1 of the declarations, a line marked
# "accepted" exits 0; then all the accepted lines in one class go through
# moc, compile warning-free (g++ -std=c++20 -Wall -Wextra -Wpedantic -Werror
# -Wfloat-equal), link against Qt 6 and construct an object. When that class
# does not compile, the accepted lines are compiled in groups and then alone
# to name the lines at fault.
# Usage: real_forms.sh BRELVANE_CLI MOC SOURCE_DIR
set -u
cli="$1"
moc="$2"
here="$3"
. "$here/cpp_common.sh"

# generate DIR DECLARATIONS-FILE: Person.h and Person.cpp of the qt preset in
# DIR; the exit status of brelvane-cli, its errors in DIR/errors.
generate() {
    mkdir -p "$1"
    "$cli" --style=qt --class Person --eol lf -o "$1/Person.h" --source "$1/Person.cpp" "$2" \
        2> "$1/errors"
}

# build DIR: moc, compile and link DIR's class with a main that constructs it.
build() {
    printf '%s\n' '#include "Person.h"' '#include <QCoreApplication>' \
        'int main(int argc, char **argv) {' \
        '    QCoreApplication application(argc, argv);' \
        '    Person person;' \
        '    return person.metaObject()->propertyCount() > 0 ? 0 : 1;' '}' > "$1/main.cpp"
    # shellcheck disable=SC2086
    compile_qt "$1" && $cxx "$1"/*.o -o "$1/program" $qt_libs >> "$1/log" 2>&1 && "$1/program"
}

accepted="$work/accepted.txt"
: > "$accepted"
lines=0
while IFS= read -r line; do
    case "$line" in
        accepted:*) expected=0 ;;
        refused:*) expected=1 ;;
        known:*) expected=2 ;;
        *) continue ;;
    esac
    declaration="${line#*: }"
    lines=$((lines + 1))
    printf '%s\n' "$declaration" > "$work/line.txt"
    generate "$work/one" "$work/line.txt"
    status=$?
    if [ "$expected" -eq 2 ]; then
        echo "KNOWN FAULT, left out of the class: « $declaration » (exit $status)"
        continue
    fi
    if [ "$status" -ne "$expected" ]; then
        fail "« $declaration »: exit $status, expected $expected: $(cat "$work/one/errors")"
    elif [ "$status" -eq 1 ] && ! grep -q "(ligne de déclaration 1, colonne [0-9]*)" "$work/one/errors"; then
        fail "« $declaration »: refused without its place: $(cat "$work/one/errors")"
    else
        pass
        [ "$status" -eq 0 ] && printf '%s\n' "$declaration" >> "$accepted"
    fi
done < "$here/real_forms.txt"
echo "$lines lines read alone, $(wc -l < "$accepted") accepted"

if ! generate "$work/all" "$accepted"; then
    fail "the accepted lines together: $(cat "$work/all/errors")"
elif build "$work/all"; then
    pass
else
    grep -m 20 'error' "$work/all/log"
    fail "the class of the accepted lines does not compile, link and run"
    # The groups of 16 lines side by side, then each line of a failing group alone.
    split -l 16 "$accepted" "$work/group."
    for group in "$work"/group.*; do
        (generate "$group.dir" "$group" && build "$group.dir") > /dev/null 2>&1 ||
            touch "$group.failed" &
        throttle
    done
    wait
    for failed in "$work"/group.*.failed; do
        [ -e "$failed" ] || continue
        group="${failed%.failed}"
        number=0
        while IFS= read -r declaration; do
            number=$((number + 1))
            dir="$group.line$number"
            mkdir -p "$dir"
            printf '%s\n' "$declaration" > "$dir/line.txt"
            (generate "$dir" "$dir/line.txt" && build "$dir") > /dev/null 2>&1 ||
                fail "« $declaration » alone: exit 0 but $(grep -m 1 'error' "$dir/log")" &
            throttle
        done < "$group"
        wait
    done
fi

report
