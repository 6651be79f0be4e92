#!/bin/sh
# Runs the README's runnable commands and compares what they write with the
# README: each fenced block whose info string is "sh runnable" is run with sh
# -e, and each "output" block after it must be its whole standard output, each
# "excerpt" block a part of it; "output FILE" and "excerpt FILE" compare with
# the file FILE that the command wrote instead, its CR LF read as LF, since a
# page shows no line break. They run in a folder of their own, where build/ is
# the build folder and examples/ the source's, with the built programs first
# on PATH.
# Usage: readme_commands.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/blocks" "$work/run"
ln -s "$build_dir" "$work/run/build"
ln -s "$source_dir/examples" "$work/run/examples"

# Cuts the README into files: blocks/N.sh for the Nth runnable block,
# blocks/N.output and blocks/N.excerpt-K for the blocks that show what it writes.
awk -v dir="$work/blocks" '
    /^```/ && !inside {
        inside = 1
        info = substr($0, 4)
        file = ""
        from = ""
        if (match(info, / (output|excerpt) [^ ]+$/)) {
            from = substr(info, RSTART + 1)
            sub(/^[^ ]+ /, "", from)
            info = substr(info, 1, RSTART - 1) " " (info ~ / output [^ ]+$/ ? "output" : "excerpt")
        }
        if (info == "sh runnable") { n++; excerpts = 0; file = dir "/" n ".sh" }
        else if (n && info ~ / output$/) file = dir "/" n ".output"
        else if (n && info ~ / excerpt$/) file = dir "/" n ".excerpt-" ++excerpts
        if (file != "") printf "" > file
        if (file != "" && from != "") { print from > (file ".from"); close(file ".from") }
        next
    }
    /^```/ && inside { inside = 0; if (file != "") close(file); next }
    inside && file != "" { print > file }
' "$source_dir/README.md"

passed=0
failed=0
for script in "$work"/blocks/*.sh; do
    [ -e "$script" ] || { echo "FAILED: the README has no sh runnable block"; exit 1; }
    block=${script%.sh}
    name="README block $(basename "$block"): $(head -n 1 "$script")"
    if ! (cd "$work/run" && PATH="$build_dir/cli:$build_dir/lsp:$build_dir/ui:$PATH" sh -e "$script") \
        > "$block.out" 2> "$block.err"; then
        failed=$((failed + 1))
        printf 'FAILED: %s\n' "$name"
        cat "$block.err"
        continue
    fi
    ok=yes
    # What a block shows: the command's standard output, or the file it names.
    written_by() {
        if [ -e "$1.from" ]; then
            tr -d '\r' < "$work/run/$(cat "$1.from")" > "$1.written" 2>/dev/null || : > "$1.written"
            echo "$1.written"
        else
            echo "$block.out"
        fi
    }
    if [ -e "$block.output" ]; then
        written=$(written_by "$block.output")
        if ! cmp -s "$block.output" "$written"; then
            ok=no
            printf 'FAILED: %s writes another text than the README shows:\n' "$name"
            diff "$block.output" "$written" | head -n 20
        fi
    fi
    for excerpt in "$block".excerpt-*; do
        case "$excerpt" in *.from | *.written) continue ;; esac
        [ -e "$excerpt" ] || continue
        written=$(written_by "$excerpt")
        # The excerpt's lines must come one after another in the output.
        if ! awk -v excerpt="$excerpt" '
            BEGIN { while ((getline line < excerpt) > 0) want[++n] = line }
            { got[++m] = $0 }
            END {
                for (start = 1; start + n - 1 <= m; start++) {
                    for (i = 1; i <= n && got[start + i - 1] == want[i]; i++) {}
                    if (i > n) exit 0
                }
                exit 1
            }' "$written"; then
            ok=no
            printf 'FAILED: %s does not write the excerpt %s of the README:\n' "$name" "$(basename "$excerpt")"
            head -n 5 "$excerpt"
        fi
    done
    if [ "$ok" = yes ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
