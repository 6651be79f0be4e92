#!/bin/sh
# The generated code of every style but "C++Builder" compiles warning-free
# with g++ -std=c++17 -Wall -Wextra -Werror, wrapped in a file that declares
# the members' types; the Qt styles go through moc, link against Qt 6 Core and
# run: every property written through its QMetaProperty counts its NOTIFY
# signal (1, 1, 2) and reads back, and a bindable property follows a binding.
# Usage: compile_styles.sh BRELVANE_CLI MOC SOURCE_DIR EXAMPLES_DIR
set -u
cli="$1"
moc="$2"
here="$3"
examples="$4"
command -v pkg-config >/dev/null && pkg-config --exists Qt6Core && [ -x "$moc" ] || {
    echo "Qt 6 Core or moc is missing"
    exit 77
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cxx="${CXX:-g++}"
flags="-std=c++17 -Wall -Wextra -Werror"
passed=0
failed=0

pass() { passed=$((passed + 1)); }
fail() {
    failed=$((failed + 1))
    echo "FAILED: $1"
}

# generate NAME STYLE-FILE-TEXT: the class of $members in that style, in $work/NAME.txt.
members="$here/members.txt"
generate() {
    printf '%s\n' "$2" > "$work/$1.brelvane"
    "$cli" --style-file "$work/$1.brelvane" --class TSample --eol lf "$members" \
        > "$work/$1.txt" || fail "$1: brelvane-cli"
}

# A plain C++ style: the class compiles on its own.
compile_plain() {
    generate "$1" "$2"
    { cat "$here/types_plain.h" "$work/$1.txt"; echo 'struct Sample : TSample {};'; echo 'int main() { Sample sample; return 0; }'; } > "$work/$1.cpp"
    if $cxx $flags "$work/$1.cpp" -o "$work/$1" > "$work/$1.log" 2>&1; then pass; else
        cat "$work/$1.log"
        fail "$1 does not compile warning-free"
    fi
}

# A Qt style: moc, compile, link and run the property checks (and MORE_CHECKS).
run_qt() {
    generate "$1" "$2
Definitions: AfterClass"
    {
        cat "$here/types_qt.h" "$work/$1.txt" "$here/check_properties.h"
        echo 'int main(int argc, char **argv) {'
        echo '    QCoreApplication application(argc, argv);'
        echo '    TSample object;'
        echo '    CheckProperties(object);'
        printf '%s\n' "${3:-}"
        echo '    return Report();'
        echo '}'
        echo "#include \"$1.moc\""
    } > "$work/$1.cpp"
    # shellcheck disable=SC2046
    if "$moc" "$work/$1.cpp" -o "$work/$1.moc" > "$work/$1.log" 2>&1 &&
        $cxx $flags -fPIC -I"$work" $(pkg-config --cflags Qt6Core) "$work/$1.cpp" -o "$work/$1" \
            $(pkg-config --libs Qt6Core) >> "$work/$1.log" 2>&1; then
        pass
        if "$work/$1" > "$work/$1.run" 2>&1 && grep -q " 0 failed$" "$work/$1.run"; then
            echo "$1: $(cat "$work/$1.run")"
            pass
        else
            cat "$work/$1.run"
            fail "$1: the checks of its properties"
        fi
    else
        cat "$work/$1.log"
        fail "$1 does not go through moc and compile warning-free"
    fi
}

compile_plain standard 'BasedOnStyle: standard'
compile_plain every-option 'BasedOnStyle: standard
FieldPrefix: m_
GetterPrefix: get
SetterPrefix: set
ParameterPrefix: a
NameCase: LowerFirst
AccessorAccess: public
ConstGetters: true
ParameterPassing: ConstReference
GetterReturn: ConstReference
EqualityGuard: true
GetterAttributes: "[[nodiscard]]"
Noexcept: true
IndentWidth: 2
SpacesAroundAssignment: true
Events: BeforeOnAfter'
run_qt qt 'BasedOnStyle: qt'
run_qt qt-every-option 'BasedOnStyle: qt
GetterPrefix: get
ParameterPrefix: new
GetterReturn: ConstReference
GetterAttributes: "[[nodiscard]]"
Noexcept: true
IndentWidth: 2'
run_qt qt-bindable 'BasedOnStyle: qt
Properties: QPropertyBindable' '
    QProperty<int> source(1);
    object.bindableCount().setBinding([&] { return source.value() * 10; });
    Expect(object.count() == 10, "count", "the binding gives its value");
    source = 2;
    Expect(object.count() == 20, "count", "the binding follows its source");
    object.setCount(5);
    source = 3;
    Expect(object.count() == 5, "count", "the setter replaces the binding");
    for (int i = object.metaObject()->propertyOffset(); i < object.metaObject()->propertyCount(); ++i)
        Expect(object.metaObject()->property(i).isBindable(), object.metaObject()->property(i).name(), "BINDABLE");'

# The README's example.
members="$examples/declarations.txt"
run_qt qt-example 'BasedOnStyle: qt'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
