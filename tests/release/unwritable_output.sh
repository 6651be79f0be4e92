#!/bin/sh
# Every program's --help and --version on a standard output that cannot be
# written: exit code 2 and one line on standard error, "NAME: " and the
# reason; the same line, with 1, from brelvane-lsp when its answer to a
# message cannot be written. Closed (">&-") and, where this test may make
# device nodes, on a private full device (ENOSPC).
# Usage: unwritable_output.sh BRELVANE BRELVANE-CLI BRELVANE-LSP
set -u
# The C library's reasons in English; UTF-8, without which Qt 6.8 adds a
# warning of its own on standard error.
export LC_ALL=C.UTF-8
unset LANGUAGE
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
skipped=0
: > "$work/in"

# check STATUS HOW REASON PROGRAM [ARGUMENT...]: HOW is "closed" or "full";
# the program reads $work/in.
check() {
    expected_status=$1 how=$2 reason=$3
    shift 3
    name=$(basename "$1")
    if [ "$how" = closed ]; then
        "$@" < "$work/in" >&- 2> "$work/err"
    else
        "$@" < "$work/in" > "$work/full" 2> "$work/err"
    fi
    status=$?
    expected="$name: impossible d'écrire sur la sortie standard : $reason"
    if [ "$status" -eq "$expected_status" ] && [ "$(cat "$work/err")" = "$expected" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $* on a $how standard output: exit $status, standard error:"
        cat "$work/err"
        echo "expected: exit $expected_status and $expected"
    fi
}

# A full device of its own, as the kernel's /dev/full is (char 1 7); not
# where nodes may not be made or are not usable (no root, a nodev mount).
full=no
if mknod "$work/full" c 1 7 2> /dev/null &&
    ! (printf x | cat > "$work/full") 2> "$work/probe" && grep -q 'No space' "$work/probe"; then
    full=yes
fi
# both STATUS PROGRAM [ARGUMENT...]: closed, then full.
both() {
    wanted=$1
    shift
    check "$wanted" closed "Bad file descriptor" "$@"
    if [ "$full" = yes ]; then
        check "$wanted" full "No space left on device" "$@"
    else
        skipped=$((skipped + 1))
    fi
}

for program in "$@"; do
    both 2 "$program" --help
    both 2 "$program" --version
done
# A message that the server answers (with an error: it is not JSON-RPC).
lsp="$3"
printf 'Content-Length: 2\r\n\r\n{}' > "$work/in"
both 1 "$lsp"

[ "$full" = yes ] || echo "no private full device here: its cases were skipped"
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
