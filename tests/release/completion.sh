#!/bin/bash
# The bash completion of brelvane-cli offers its options and their values.
source "$1"
failed=0
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _brelvane_cli
    echo "${COMPREPLY[*]}"
}
expect() {
    if [ "$1" != "$2" ]; then echo "FAILED: got '$1', expected '$2'"; failed=$((failed + 1)); fi
}
expect "$(complete_words brelvane-cli --st)" "--style"
expect "$(complete_words brelvane-cli --style '')" "builder standard"
expect "$(complete_words brelvane-cli -s s)" "standard"
expect "$(complete_words brelvane-cli --eol '')" "crlf lf"
expect "$(complete_words brelvane-cli --cl)" "--class --cleaned"
echo "$((5 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
