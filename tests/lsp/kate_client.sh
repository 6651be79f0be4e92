#!/bin/sh
# Kate as the client of brelvane-lsp, under Xvfb: kate_client.sh BRELVANE_LSP BRELVANE_CLI
# With the README's user server settings, for a file with LF and one with
# CR LF breaks: select the declaration lines, open Kate's code action menu
# (Alt+Return), pick a Brelvane action with the keyboard, save (Ctrl+S), and
# compare the saved file with brelvane-cli's output for the same lines; a
# failing block offers the action that shows its error.
# BRELVANE_TIME_LINES asks for one timed run of that many declaration lines.
set -eu
for program in kate Xvfb xdotool dbus-run-session; do
    command -v "$program" >/dev/null || { echo "$program is not installed: skipped" >&2; exit 77; }
done
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${TEST_FOLDER:-}" ]; then
    TEST_FOLDER="$(mktemp -d)"
    export TEST_FOLDER
    status=0
    timeout 300 dbus-run-session -- sh "$0" "$@" || status=$?
    rm -rf "$TEST_FOLDER"
    exit "$status"
fi

server="$1" cli="$2" folder="$TEST_FOLDER" failures=0
export HOME="$folder/home" XDG_CONFIG_HOME="$folder/home/.config" XDG_DATA_HOME="$folder/home/.local/share"
export XDG_CACHE_HOME="$folder/home/.cache" XDG_RUNTIME_DIR="$folder/runtime"
mkdir -p "$XDG_CONFIG_HOME/kate/lspclient" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Waits up to forty seconds for the command to succeed: on a machine loaded
# by other builds Kate takes seconds for what it does at once on a quiet one.
wait_for() {
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -lt 1600 ] || return 1
        sleep 0.025
    done
}

# The server as Kate starts it, with what Kate sends it kept in a log.
cat > "$folder/server" <<SERVER
#!/bin/sh
tee -a "$folder/to-server.log" | "$server"
SERVER
chmod +x "$folder/server"
# The README's settings, with the server of the build.
sed -n '/^- Kate/,/^- /p' "$here/../../README.md" | sed -n '/```json/,/```/p' | sed '1d;$d' |
    sed "s|\"brelvane-lsp\"|\"$folder/server\"|" > "$XDG_CONFIG_HOME/kate/lspclient/settings.json"
grep -q "$folder/server" "$XDG_CONFIG_HOME/kate/lspclient/settings.json" || fail "the README has Kate's settings"
# Kate asks once whether it may start a server's command: the answer given.
printf '[Kate Plugins]\nlspclientplugin=true\n\n[lspclient]\nAllowedServerCommandLines=%s\n' \
    "$folder/server" > "$XDG_CONFIG_HOME/katerc"

# Xvfb takes the first display it can listen on: a display whose files in
# /tmp are free may still be another root's, whose abstract socket it shares.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
has_display() { [ -s "$folder/display" ]; }
wait_for has_display || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$folder/display")"
wait_for xdotool getmouselocation >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; exit 1; }

count_sent() { cat "$folder/to-server.log" 2>/dev/null | grep -c "\"method\": \"$1\"" || true; }
more_sent() { [ "$(count_sent "$1")" -gt "$2" ]; }
visible_windows() { xdotool search --onlyvisible --classname kate 2>/dev/null | wc -l; }
more_windows() { [ "$(visible_windows)" -gt "$1" ]; }
same_bytes() { cmp -s "$1" "$2"; }

# Opens FILE in Kate (the one Kate, started with the first file), selects
# lines FIRST to LAST (1-based), picks the action at position INDEX of the
# code action menu, saves and closes the file:
# run_kate FILE FIRST LAST INDEX EXPECTED NAME
kate=""
run_kate() {
    file="$1" first="$2" last="$3" index="$4" expected="$5" name="$6"
    opened=$(count_sent textDocument/didOpen)
    if [ -z "$kate" ]; then
        kate -n --qwindowgeometry 1200x760+0+0 "$file" >"$folder/kate.log" 2>&1 &
        kate=$!
    else
        kate "$file" >>"$folder/kate.log" 2>&1
    fi
    if ! wait_for more_sent textDocument/didOpen "$opened"; then
        fail "$name: Kate opens the file with the server"
        return
    fi
    xdotool mousemove 400 300 click 1 key ctrl+Home
    [ "$first" -gt 1 ] && xdotool key --repeat $((first - 1)) Down
    xdotool key --repeat $((last - first + 1)) shift+Down
    windows=$(visible_windows)
    changes=$(count_sent textDocument/didChange)
    xdotool key alt+Return
    wait_for more_windows "$windows" || fail "$name: Kate shows its code action menu"
    # A loaded Kate maps the menu before it fills it, and drops the keys
    # pressed meanwhile.
    sleep 0.5
    started=$(date +%s.%N)
    xdotool key --repeat "$index" Down key Return
    wait_for more_sent textDocument/didChange "$changes" || fail "$name: Kate applies the action"
    applied=$(date +%s.%N)
    xdotool key ctrl+s
    wait_for same_bytes "$file" "$expected" || fail "$name: the saved file is brelvane-cli's output"
    if [ -n "${BRELVANE_TIME_LINES:-}" ]; then
        echo "$applied $started" | awk -v lines="$BRELVANE_TIME_LINES" \
            '{ printf "Kate: %d lines applied in %.3f s\n", lines, $1 - $2 }' >&2
    fi
    xdotool key ctrl+w
}

# brelvane-cli's output for the lines FIRST to LAST of FILE, between the
# other lines: expected FILE FIRST LAST EOL ACTION...
expected() {
    file="$1" first="$2" last="$3" eol="$4"
    shift 4
    head -n $((first - 1)) "$file"
    sed -n "${first},${last}p" "$file" | "$cli" --class TSample --eol "$eol" "$@"
    tail -n +$((last + 1)) "$file"
}

# A failing block: the first action of the menu, titled with the error, runs
# the server's command that shows it (Kate's Output and a message) and marks
# the line (Kate's Diagnostics); typing the fix sends the change that clears it.
failing_case() {
    mkdir -p "$folder/failing"
    file="$folder/failing/TSample.h"
    printf 'int Count;\nchar *\nint Size;\n' > "$file"
    opened=$(count_sent textDocument/didOpen)
    kate "$file" >>"$folder/kate.log" 2>&1
    wait_for more_sent textDocument/didOpen "$opened" || { fail "failing: Kate opens the file"; return; }
    xdotool mousemove 400 300 click 1 key ctrl+Home key --repeat 3 shift+Down
    windows=$(visible_windows)
    commands=$(count_sent workspace/executeCommand)
    xdotool key alt+Return
    wait_for more_windows "$windows" || fail "failing: Kate shows its code action menu"
    xdotool key Down Return
    wait_for more_sent workspace/executeCommand "$commands" || fail "failing: Kate runs the action's command"
    grep -q '"command": "brelvane.showFailure"' "$folder/to-server.log" ||
        fail "failing: the command is the one that shows the error"
    changes=$(count_sent textDocument/didChange)
    xdotool mousemove 400 133 click 1 key End type Name
    wait_for more_sent textDocument/didChange "$changes" || fail "failing: Kate sends the fix"
    [ -n "${KATE_SCREENSHOT:-}" ] && sleep 1 && import -window root "$KATE_SCREENSHOT"
    xdotool key Escape ctrl+s ctrl+w
}

if [ -n "${BRELVANE_TIME_LINES:-}" ]; then
    mkdir -p "$folder/timing"
    awk -v count="$BRELVANE_TIME_LINES" 'BEGIN { for (m = 1; m <= count; m++) printf "int Member%d;\n", m }' \
        > "$folder/timing/TSample.h"
    expected "$folder/timing/TSample.h" 1 "$BRELVANE_TIME_LINES" lf --style builder > "$folder/timing/expected"
    run_kate "$folder/timing/TSample.h" 1 "$BRELVANE_TIME_LINES" 1 "$folder/timing/expected" timing
else
    for case in "lf builder 1" "crlf standard 2" "lf cleaned 3"; do
        set -- $case
        mkdir -p "$folder/$1-$2"
        file="$folder/$1-$2/TSample.h"
        printf '// é Déclarations\n#pragma once\n\nint  Count;\nTStrings * Items;\nchar **Buf;\nunsigned int Size\n// fin\n' > "$file"
        [ "$1" = crlf ] && sed -i 's/$/\r/' "$file"
        if [ "$2" = cleaned ]; then
            expected "$file" 4 7 "$1" --cleaned > "$file.expected"
        else
            expected "$file" 4 7 "$1" --style "$2" > "$file.expected"
        fi
        run_kate "$file" 4 7 "$3" "$file.expected" "$1, $2"
    done
    failing_case
fi
[ -n "$kate" ] && kill "$kate" && wait "$kate" || true
if [ "$failures" -eq 0 ]; then echo "all cases passed"; else echo "$failures checks failed"; exit 1; fi
