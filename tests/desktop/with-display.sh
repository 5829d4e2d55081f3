#!/usr/bin/env bash
# Runs a command under a virtual X display of its own: Xvfb on the first free
# display number, with the openbox window manager, so that windows get frames
# a user could close. Both end with the command; its status is the result.
# Usage: tests/desktop/with-display.sh COMMAND [ARGUMENTS...]
set -euo pipefail
for tool in Xvfb openbox xdotool xwininfo xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "with-display.sh: $tool is missing; bash scripts/install-deps.sh test installs it" >&2
        exit 1
    fi
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it on descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for ((i = 0; i < 100; i++)); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
if [[ ! -s $work/display ]]; then
    echo "with-display.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$(head -n 1 "$work/display")

# The window manager announces itself on the root window once it runs.
HOME=$work openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for ((i = 0; i < 100; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "with-display.sh: openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

# Real windows depend on the window manager's and the X server's timing,
# which a busy machine stretches: a failed run is made once more, and only a
# second failure fails the test (a fault in the code fails both).
if "$@"; then
    exit 0
fi
echo "with-display.sh: $1 failed; running it once more" >&2
"$@"
