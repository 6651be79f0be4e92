#!/bin/sh
# Random member lists drawn from the forms of real_forms.txt (mostly lines
# that the qt preset accepts, sometimes one it refuses) in random styles of
# Declarations: Cpp (prefixes from a safe set, NameCase, ParameterPassing,
# GetterReturn, EqualityGuard, Definitions, Events, Properties,
# FloatComparison, on the qt or the standard preset): each run exits 1
# naming a line of its declarations, or exits 0 with code that compiles
# warning-free (a QObject class through moc). Seeded: BRELVANE_SEED, else the
# time; the seed is printed. BRELVANE_RANDOM_CASES cases (20 by default).
# -Wfloat-equal is left out where the style asks for "==" on floating-point
# members (FloatComparison: Exact, or a class that is not a QObject).
# Usage: random_cpp.sh BRELVANE_CLI MOC SOURCE_DIR
set -u
cli="$1"
moc="$2"
here="$3"
. "$here/cpp_common.sh"
seed="${BRELVANE_SEED:-$(date +%s)}"
cases="${BRELVANE_RANDOM_CASES:-20}"
echo "seed $seed (BRELVANE_SEED=$seed to run these cases again)"

grep '^accepted: ' "$here/real_forms.txt" | sed 's/^accepted: //' > "$work/accepted"
grep '^refused: ' "$here/real_forms.txt" | sed 's/^refused: //' > "$work/refused"

# draw CASE: writes $work/CASE/style.brelvane and $work/CASE/members.txt.
draw() {
    mkdir -p "$work/$1"
    awk -v seed="$seed" -v number="$1" -v style="$work/$1/style.brelvane" \
        -v members="$work/$1/members.txt" '
        function pick(list,    n, items) { n = split(list, items, "|"); return items[int(rand() * n) + 1] }
        FNR == 1 { file++ }
        file == 1 { accepted[++na] = $0 }
        file == 2 { refused[++nr] = $0 }
        END {
            srand(seed * 1000 + number)
            print "BasedOnStyle: " pick("qt|qt|standard") > style
            print "Declarations: Cpp" > style
            print "FieldPrefix: \047" pick("m_|m_|_|f|my") "\047" > style
            print "GetterPrefix: \047" pick("|get|Get|") "\047" > style
            print "SetterPrefix: \047" pick("set|Set|put") "\047" > style
            print "ParameterPrefix: \047" pick("|a|new|p|value") "\047" > style
            print "NameCase: " pick("AsTyped|LowerFirst") > style
            print "ParameterPassing: " pick("Value|ConstReference") > style
            print "GetterReturn: " pick("Value|ConstReference") > style
            print "EqualityGuard: " pick("true|false") > style
            print "Definitions: " pick("AfterClass|Inline|SourceFile") > style
            print "Events: " pick("None|Signal|Signal") > style
            print "Properties: " pick("None|QProperty|QPropertyBindable") > style
            print "FloatComparison: " pick("Exact|Fuzzy|Fuzzy") > style
            if (rand() < 0.3) print "NoEqualityTypes: \047Handle\047" > style
            # Lines drawn without putting back: their names are unique.
            count = 4 + int(rand() * 10)
            for (i = 1; i <= count && na > 0; i++) {
                j = int(rand() * na) + 1
                print accepted[j] > members
                accepted[j] = accepted[na--]
            }
            if (rand() < 0.15) print refused[int(rand() * nr) + 1] > members
        }' "$work/accepted" "$work/refused"
}

# run CASE: generates Person and compiles what it writes.
run() {
    dir="$work/$1"
    what="case $1 ($(tr '\n' ';' < "$dir/style.brelvane"))"
    if grep -q '^Definitions: SourceFile' "$dir/style.brelvane"; then
        set -- -o "$dir/Person.h" --source "$dir/Person.cpp"
    else
        set -- -o "$dir/Person.h"
        echo '#include "Person.h"' > "$dir/unit.cpp"
    fi
    "$cli" --style-file "$dir/style.brelvane" --class Person --eol lf "$@" "$dir/members.txt" \
        2> "$dir/errors"
    status=$?
    case "$status" in
        0) ;;
        1)
            if grep -q "(ligne de déclaration [0-9]*, colonne [0-9]*)" "$dir/errors"; then
                echo refused >> "$work/results.refused"
                pass
            else
                fail "$what: exit 1 without the place of a line: $(cat "$dir/errors")"
            fi
            return ;;
        *) fail "$what: exit $status: $(cat "$dir/errors")"; return ;;
    esac
    case_flags="$flags"
    if grep -q '^FloatComparison: Exact' "$dir/style.brelvane" || ! grep -q 'Q_OBJECT' "$dir/Person.h"; then
        case_flags=$(echo "$flags" | sed 's/ -Wfloat-equal//')
    fi
    # Each case runs in a subshell of its own.
    flags="$case_flags"
    if compile_qt "$dir"; then
        echo compiled >> "$work/results.compiled"
        pass
    else
        fail "$what: exit 0 but it does not compile: $(grep -m 3 'error' "$dir/log")
$(sed 's/^/    /' "$dir/members.txt")"
    fi
}

i=1
while [ "$i" -le "$cases" ]; do
    draw "$i"
    run "$i" &
    throttle
    i=$((i + 1))
done
wait
echo "$(cat "$work/results.compiled" 2>/dev/null | wc -l) compiled, $(cat "$work/results.refused" 2>/dev/null | wc -l) refused with their place"
report
