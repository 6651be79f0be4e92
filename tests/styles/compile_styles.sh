#!/bin/sh
# The generated code of every style but "C++Builder", with its definitions
# after the class, inside it and in a source file of their own, compiles and
# links warning-free with g++ -std=c++17 -Wall -Wextra -Werror, each file
# given the members' types by -include, with a main that sets and reads back
# every member. In a source file, the header and the source are two files
# built apart. The Qt styles go through moc, link against Qt 6 Core and run:
# every property written through its QMetaProperty counts its NOTIFY signal
# (1, 1, 2) and reads back, and a bindable property follows a binding.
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

# generate NAME STYLE-FILE-TEXT: the class of $members in that style, in
# $work/NAME/: TSample.h and TSample.cpp for a source file, else class.txt.
members="$here/members.txt"
generate() {
    name="$1"
    mkdir -p "$work/$name"
    printf '%s\n' "$2" > "$work/$name/style.brelvane"
    case "$2" in
        *"Definitions: SourceFile"* | "BasedOnStyle: qt")
            set -- -o "$work/$name/TSample.h" --source "$work/$name/TSample.cpp" ;;
        *) set -- -o "$work/$name/class.txt" ;;
    esac
    "$cli" --style-file "$work/$name/style.brelvane" --class TSample --eol lf "$@" "$members" ||
        fail "$name: brelvane-cli"
}

# The main of a plain style: sets each member of members.txt through its
# setter (prefix $2) and reads it back through its getter (prefix $1); exits
# with the number of members read back wrong.
plain_main() {
    cat <<EOF
struct Sample : TSample {
    int Check() {
        int wrong = 0;
        TStrings items;
        ${2}Count(7);
        wrong += ${1}Count() != 7;
        ${2}Name("name");
        wrong += ${1}Name() != "name";
        ${2}Items(&items);
        wrong += ${1}Items() != &items;
        ${2}Values(QList<int>{1, 2});
        wrong += ${1}Values() != QList<int>{1, 2};
        ${2}Ratio(0.5);
        wrong += ${1}Ratio() != 0.5;
        ${2}Enabled(true);
        wrong += !${1}Enabled();
        return wrong;
    }
};
int main() {
    Sample sample;
    return sample.Check();
}
EOF
}

# compile_plain NAME STYLE-FILE-TEXT GETTER-PREFIX SETTER-PREFIX
compile_plain() {
    generate "$1" "$2"
    dir="$work/$1"
    sources="$dir/main.cpp"
    if [ -f "$dir/TSample.cpp" ]; then
        { echo '#include "TSample.h"'; plain_main "$3" "$4"; } > "$dir/main.cpp"
        sources="$sources $dir/TSample.cpp"
    else
        { cat "$dir/class.txt"; plain_main "$3" "$4"; } > "$dir/main.cpp"
    fi
    # shellcheck disable=SC2086
    if $cxx $flags -include "$here/types_plain.h" $sources -o "$dir/program" > "$dir/log" 2>&1; then
        pass
        if "$dir/program"; then pass; else fail "$1: $? members read back wrong"; fi
    else
        cat "$dir/log"
        fail "$1 does not compile and link warning-free"
    fi
}

# run_qt NAME STYLE-FILE-TEXT [MORE_CHECKS]: moc, compile, link and run the
# property checks.
run_qt() {
    generate "$1" "$2"
    dir="$work/$1"
    {
        if [ -f "$dir/TSample.cpp" ]; then echo '#include "TSample.h"'; else cat "$dir/class.txt"; fi
        cat "$here/check_properties.h"
        echo 'int main(int argc, char **argv) {'
        echo '    QCoreApplication application(argc, argv);'
        echo '    TSample object;'
        echo '    CheckProperties(object);'
        printf '%s\n' "${3:-}"
        echo '    return Report();'
        echo '}'
        echo '#include "main.moc"'
    } > "$dir/main.cpp"
    sources="$dir/main.cpp"
    : > "$dir/log"
    if [ -f "$dir/TSample.cpp" ]; then
        "$moc" "$dir/TSample.h" -o "$dir/moc_TSample.cpp" >> "$dir/log" 2>&1 ||
            fail "$1: moc of the header"
        sources="$sources $dir/TSample.cpp $dir/moc_TSample.cpp"
    fi
    # shellcheck disable=SC2046,SC2086
    if "$moc" "$dir/main.cpp" -o "$dir/main.moc" >> "$dir/log" 2>&1 &&
        $cxx $flags -fPIC -I"$dir" -include "$here/types_qt.h" $(pkg-config --cflags Qt6Core) \
            $sources -o "$dir/program" $(pkg-config --libs Qt6Core) >> "$dir/log" 2>&1; then
        pass
        if "$dir/program" > "$dir/run" 2>&1 && grep -q " 0 failed$" "$dir/run"; then
            echo "$1: $(cat "$dir/run")"
            pass
        else
            cat "$dir/run"
            fail "$1: the checks of its properties"
        fi
    else
        cat "$dir/log"
        fail "$1 does not go through moc and compile warning-free"
    fi
}

for definitions in AfterClass Inline SourceFile; do
    compile_plain "standard-$definitions" "BasedOnStyle: standard
Definitions: $definitions" Get Set
    compile_plain "every-option-$definitions" "BasedOnStyle: standard
Definitions: $definitions
HeaderGuard: Define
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
GetterAttributes: '[[nodiscard]]'
Noexcept: true
IndentWidth: 2
SpacesAroundAssignment: true
Events: BeforeOnAfter" get set
    run_qt "qt-$definitions" "BasedOnStyle: qt
Definitions: $definitions"
    run_qt "qt-every-option-$definitions" "BasedOnStyle: qt
Definitions: $definitions
HeaderGuard: Define
GetterPrefix: get
ParameterPrefix: new
GetterReturn: ConstReference
GetterAttributes: '[[nodiscard]]'
Noexcept: true
IndentWidth: 2"
    run_qt "qt-bindable-$definitions" "BasedOnStyle: qt
Definitions: $definitions
Properties: QPropertyBindable" '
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
done

# The README's example: the qt style's own two files.
members="$examples/declarations.txt"
run_qt qt-example 'BasedOnStyle: qt'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
