#!/bin/bash
# The bash completion of brelvane-cli, through bash-completion's own
# helpers: options, the values of --style and --eol in both spellings, files
# after -o, and only files after "--".
completion="$1"
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || { echo "bash-completion is missing"; exit 1; }
# shellcheck disable=SC1090
source "$completion"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch -- decl.txt -s.txt
mkdir sub

passed=0
failed=0
# Completes the end of LINE as bash would, which makes "=" a word of its own.
complete_line() {
    local line="$1"
    local spaced="${line//=/ = }"
    read -r -a COMP_WORDS <<< "$spaced"
    [[ $line == *' ' || $line == *= ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$line"
    COMP_POINT=${#line}
    COMPREPLY=()
    _brelvane_cli brelvane-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2> /dev/null
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {
    local got
    got=$(complete_line "$1")
    if [ "$got" = "$2" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: '$1' completes to '$got', expected '$2'"
    fi
}

expect 'brelvane-cli --st' '--style --style-file'
expect 'brelvane-cli --style-' '--style-file'
expect 'brelvane-cli --d' '--dump-style'
expect 'brelvane-cli --cl' '--class --cleaned'
expect 'brelvane-cli --style ' 'builder file qt standard'
expect 'brelvane-cli --style=' 'builder file qt standard'
expect 'brelvane-cli --style=q' 'qt'
expect 'brelvane-cli --style-file ' '-s.txt decl.txt sub'
expect 'brelvane-cli --style-file=d' 'decl.txt'
expect 'brelvane-cli --style-file x -- -' '-s.txt'
expect 'brelvane-cli --style=s' 'standard'
expect 'brelvane-cli -s s' 'standard'
expect 'brelvane-cli --eol ' 'crlf lf'
expect 'brelvane-cli --eol=' 'crlf lf'
expect 'brelvane-cli --eol=c' 'crlf'
expect 'brelvane-cli --class ' ''
expect 'brelvane-cli --class=' ''
expect 'brelvane-cli -o ' '-s.txt decl.txt sub'
expect 'brelvane-cli --output=d' 'decl.txt'
expect 'brelvane-cli --source ' '-s.txt decl.txt sub'
expect 'brelvane-cli --source=d' 'decl.txt'
expect 'brelvane-cli --header-name ' ''
expect 'brelvane-cli --header-name x -- -' '-s.txt'
expect 'brelvane-cli -' '-- --class --cleaned --dump-style --eol --header-name --help --output --source --style --style-file --version -c -h -o -s'
expect 'brelvane-cli -- -' '-s.txt'
expect 'brelvane-cli --cleaned -- --' ''
expect 'brelvane-cli -- ' '-s.txt decl.txt sub'
expect 'brelvane-cli -c -- -' '-- --class --cleaned --dump-style --eol --header-name --help --output --source --style --style-file --version -c -h -o -s'
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
