#!/bin/sh
# brelvane-cli on a 100 MB input, and with memory running out: each gives its
# exit code and a French message, and an existing output file stays as it was.
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {
    if [ "$1" = "$2" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $3 (got $1, expected $2)"; fi
}

# AddressSanitizer reserves more address space than 2 GB on its own: no limit then.
limit=2000000
if ldd "$cli" | grep -q libasan; then limit=unlimited; fi

# 100 MB of lines that clean to nothing: the skeleton of the class, in 2 GB.
yes ' ;	;' | head -c 100000000 > "$work/semicolons.txt"
( ulimit -v $limit; "$cli" --class T "$work/semicolons.txt" > "$work/out.h" 2> "$work/err.txt" )
check $? 0 "100 MB of semicolon lines"
check "$(wc -l < "$work/out.h")" 20 "the skeleton's 20 lines"

# A 100 MB member name: its class text is streamed, but the input, its UTF-16
# text and the cleaned declarations cannot all fit in 400 MB of address space.
if [ "$limit" = unlimited ]; then
    echo "$passed passed, $failed failed, 1 skipped"
    [ "$failed" -eq 0 ]
    exit
fi
echo previous > "$work/kept.h"
{ printf 'int '; head -c 100000000 /dev/zero | tr '\0' x; } > "$work/long.txt"
( ulimit -v 400000; "$cli" -o "$work/kept.h" "$work/long.txt" > "$work/stdout.txt" 2> "$work/err.txt" )
check $? 1 "memory running out"
check "$(cat "$work/err.txt")" "brelvane-cli: Mémoire insuffisante" "the message"
check "$(cat "$work/kept.h")" previous "the output file is untouched"
check "$(wc -c < "$work/stdout.txt")" 0 "nothing on standard output"
check "$(ls -A "$work" | grep -c tmp)" 0 "no temporary file left"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
