#!/bin/sh
# The narrow/wide toggle at the scale factors 1 to 2, under a virtual display
# with the openbox window manager: the outer width, frame included, is 728 and
# 328 device-independent pixels to within one device pixel, and the right edge
# of the client area is the toggle's border, never a piece of ">>" or "<<";
# the same widths when the toggle is pressed in the maximised window. Then, at
# the scale factor 2 on a screen of 1280x1024, the window and both toggle
# states stay inside the screen, and "<<" can be pressed. Skipped (77) where
# Xvfb, openbox, xdotool, wmctrl, the X11 utilities or ImageMagick are missing.
app="$1"
for tool in Xvfb openbox xdotool wmctrl xwininfo xprop import; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
files=$(mktemp -d)
xvfb=""
wm=""
pid=""
trap 'kill $pid $wm $xvfb 2>/dev/null; rm -rf "$files"' EXIT

# Waits up to the given number of tenths of a second for the command to succeed.
wait_tenths() {
    limit=$1
    shift
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -ge "$limit" ] && return 1
        sleep 0.1
    done
}
# Up to a minute: the machine may be busy.
wait_for() { wait_tenths 600 "$@"; }
wait_briefly() { wait_tenths 50 "$@"; }
has_display() { [ -s "$files/display" ]; }
client_width() { xwininfo -id "$1" | awk '/Width:/ { print $2 }'; }
client_height() { xwininfo -id "$1" | awk '/Height:/ { print $2 }'; }
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ','; }
is_framed() { [ -n "$(frame_extents "$1")" ]; }
wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
width_differs() { [ "$(client_width "$1")" != "$2" ]; }
# The outer width in device pixels: the client area and the frame's left and right borders.
outer_width() { echo "$(client_width "$1") $(frame_extents "$1")" | awk '{ print $1 + $2 + $3 }'; }
# The number of colours in the rightmost column of the client area, but for
# its three top and three bottom pixels, where the border's corners are blended.
right_edge_colours() {
    import -window "$1" -crop "1x$(($(client_height "$1") - 6))+$(($(client_width "$1") - 1))+3" \
        +repage -format %k info:
}
right_edge_is_border() { [ "$(right_edge_colours "$1")" = 1 ]; }
is_maximised() { xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; }
is_normal() { ! is_maximised "$1"; }
# The outer rectangle in device pixels: left, top, right and bottom.
outer_edges() {
    xwininfo -id "$1" | awk -v extents="$(frame_extents "$1")" '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { split(extents, e, " "); print x - e[1], y - e[3], x + w + e[2], y + h + e[4] }'
}

# A virtual screen of the given size with openbox on it.
start_display() {
    rm -f "$files/display"
    Xvfb -displayfd 3 -screen 0 "$1" 3>"$files/display" >/dev/null 2>&1 &
    xvfb=$!
    wait_for has_display || { echo "Xvfb did not start"; exit 1; }
    DISPLAY=":$(cat "$files/display")"
    export DISPLAY
    openbox >/dev/null 2>&1 &
    wm=$!
    wait_for wm_runs || { echo "openbox did not start"; exit 1; }
}
stop_display() {
    kill $wm $xvfb 2>/dev/null
    wait $wm $xvfb 2>/dev/null
    wm=""
    xvfb=""
}
# Sets $window to the visible window named Brelvane, if there is one. xdotool's
# search walks the window tree and dies on a window destroyed under it (Qt
# makes and drops windows as it starts): the search is then made again.
find_window() {
    window=$(xdotool search --onlyvisible --name '^Brelvane$' 2>/dev/null | head -1)
    [ -n "$window" ]
}
# Starts the window at the scale factor $scale; $window is its id, or empty.
start_window() {
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$app" 2>/dev/null &
    pid=$!
    if wait_for find_window && wait_for is_framed "$window"; then
        framed=yes
    else
        framed=no
    fi
    check "framed window" "$framed" yes
}
stop_window() {
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=""
}

start_display 2200x1400x24

passed=0
failed=0
check() {
    if [ "$2" = "$3" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "scale $scale, $1: $2, expected $3"
    fi
}
# Presses the toggle and waits until the window has its new width.
press_toggle() {
    before=$(client_width "$window")
    xdotool mousemove --window "$window" $((before - 3)) $(($(client_height "$window") / 2)) click 1
    wait_for width_differs "$window" "$before"
    xdotool mousemove 0 0
    sleep 0.5
}
# Checks that the outer width is $2 device-independent pixels to within one
# device pixel, under the name $1.
check_outer_width() {
    want=$(echo "$2 $scale" | awk '{ printf "%.0f", $1 * $2 }')
    got=$(outer_width "$window")
    close=$(echo "$got $want" | awk '{ d = $1 - $2; print (d <= 1 && d >= -1) ? "yes" : "no" }')
    check "$1 outer width $got device pixels, want $want" "$close" yes
}
for scale in 1 1.25 1.5 1.75 2; do
    start_window
    if [ "$framed" = yes ]; then
        sleep 0.5
        for state in wide:728 narrow:328; do
            press_toggle
            check_outer_width "${state%%:*}" "${state#*:}"
            # The window is drawn anew after the resize; a cut caption never gets one colour.
            wait_briefly right_edge_is_border "$window"
            check "${state%%:*} colours of the right edge" "$(right_edge_colours "$window")" 1
        done
        # From the maximised window the toggle gives the same widths.
        for state in wide:728 narrow:328; do
            wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
            wait_for is_maximised "$window"
            sleep 0.5
            press_toggle
            wait_for is_normal "$window"
            sleep 0.5
            check "${state%%:*} from maximised, maximised" "$(is_maximised "$window" && echo yes || echo no)" no
            check_outer_width "${state%%:*} from maximised" "${state#*:}"
        done
    fi
    stop_window
done
stop_display

# At the scale factor 2, 1280x1024 is 640x512 device-independent pixels: the
# window shrinks its layout to fit, and stays reachable in both states.
start_display 1280x1024x24
scale=2
# Inside the screen, with the toggle along its right edge in reach.
inside_screen() {
    echo "$(outer_edges "$window")" | awk '{ print ($1 >= 0 && $2 >= 0 && $3 <= 1280 && $4 <= 1024) ? "yes" : "no" }'
}
start_window
if [ "$framed" = yes ]; then
    sleep 0.5
    check "small screen, narrow inside the screen at $(outer_edges "$window")" "$(inside_screen)" yes
    narrow=$(outer_width "$window")
    press_toggle
    check "small screen, wide inside the screen at $(outer_edges "$window")" "$(inside_screen)" yes
    wide=$(outer_width "$window")
    check "small screen, wider" "$(test "$wide" -gt "$narrow" && echo yes || echo no)" yes
    # "<<" can be pressed with the mouse, and narrows the window again.
    press_toggle
    check "small screen, narrow again inside the screen" "$(inside_screen)" yes
    check "small screen, narrower" "$(test "$(outer_width "$window")" -lt "$wide" && echo yes || echo no)" yes
fi
stop_window
stop_display

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
