#!/bin/zsh -f
# The zsh completion of brelvane-cli, in an interactive zsh driven through a
# pseudo-terminal: each line is typed, Tab asks for its completions, and a
# compadd of our own prints the matches that the completion system keeps.
completion=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/functions" "$work/files" "$work/files/sub"
cp "$completion" "$work/functions/_brelvane-cli"
touch "$work/files/decl.txt"
cd "$work/files" || exit 1

zmodload zsh/zpty
zpty shell zsh -f -i
zpty -w shell "PS1='> '; PROMPT_EOL_MARK=''; unsetopt zle_bracketed_paste 2>/dev/null"
zpty -w shell "fpath=($work/functions \$fpath); autoload -Uz compinit; compinit -u -D"
# Each match is printed on a line of its own; the end of a completion is marked.
zpty -w shell 'compadd() { local -a kept; builtin compadd -A kept "$@"; local m; for m in $kept; do print -r -- "@@MATCH $m"; done; builtin compadd "$@"; }'
zpty -w shell 'zle -C capture-complete complete-word _main_complete'
zpty -w shell 'capture() { zle capture-complete; print -r -- "@@END"; }; zle -N capture; bindkey "^I" capture'
zpty -w shell 'zstyle ":completion:*" list-prompt ""; zstyle ":completion:*" menu no; print @@READY'
zpty -r -m shell ready '*@@READY*' || { echo "zsh did not start"; exit 1; }

passed=0
failed=0
complete_line() {
    local output line
    local -a matches
    zpty -n -w shell "$1"$'\t'
    zpty -r -m shell output '*@@END*'
    for line in ${(f)output}; do
        line=${line//$'\r'/}
        [[ $line == *'@@MATCH '* ]] && matches+=("${line#*@@MATCH }")
    done
    # Clears the line for the next one.
    zpty -n -w shell $'\C-e\C-u'
    print -r -- ${(j: :)${(ou)matches}}
}
expect() {
    local got=$(complete_line "$1")
    if [[ $got == "$2" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        print -r -- "FAILED: '$1' completes to '$got', expected '$2'"
    fi
}

expect 'brelvane-cli --st' '--style --style-file'
expect 'brelvane-cli --cl' '--class --cleaned'
expect 'brelvane-cli --style ' 'builder file qt standard'
expect 'brelvane-cli --style=' 'builder file qt standard'
expect 'brelvane-cli -s s' 'standard'
expect 'brelvane-cli --eol=' 'crlf lf'
expect 'brelvane-cli --eol c' 'crlf'
expect 'brelvane-cli -o ' 'decl.txt sub'
expect 'brelvane-cli --style-file ' 'decl.txt sub'
expect 'brelvane-cli --output=d' 'decl.txt'
expect 'brelvane-cli --source=d' 'decl.txt'
expect 'brelvane-cli --source ' 'decl.txt sub'
expect 'brelvane-cli ' 'decl.txt sub'
expect 'brelvane-cli --version ' ''
zpty -d shell
print "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
