#!/usr/bin/env bash
# Writes backend/archive-desktop-classes.txt: the classes, lambda forms and
# lambda proxies that a back end showing a real window loads, as the JVM
# lists them (-XX:DumpLoadedClassList). The build's class-data archive
# holds them besides those of its own off-screen training run, which cannot
# open a display. Run it after a change of the back end's desktop code or of
# the JDK; it needs the desktop test tools (Xvfb, openbox).
# Usage: backend/list-desktop-classes.sh [build-folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if [[ -z ${DISPLAY:-} ]]; then
    exec bash "$root/tests/desktop/with-display.sh" bash "$0" "$build"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
list=$root/backend/archive-desktop-classes.txt

# The training's commands on a window that is shown, once with the console
# in a window of its own, as a program started from a desktop has it, and
# once with the console in the program's terminal (TVK_CONSOLE=terminal).
# ENTER comes through the terminal once the window has had the time to show;
# nobody types in the console window, so that read gives up when the
# commands end, a while later.
listRun() {   # console setting, list file
    TVK_HEADLESS=0 TVK_CONSOLE="$1" TVK_PICTURE_DIR="$work" TVK_CONSOLE_FDS=3,4 \
        java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC "-XX:DumpLoadedClassList=$2" \
        -jar "$build/tvk.jar" training 3< <(sleep 3; printf '\n') < <(cat "$root/backend/archive-training.txt"; sleep 5) \
        4>/dev/null >/dev/null 2>&1
}
listRun window "$work/window-classes"
listRun terminal "$work/terminal-classes"
cat "$work/window-classes" "$work/terminal-classes" | awk '!seen[$0]++' > "$work/classes"
{
    echo "# The classes a back end showing a real window loads, for the class-data archive."
    echo "# Written by backend/list-desktop-classes.sh (java $(java -version 2>&1 | head -n 1 | cut -d'"' -f2)); do not edit."
    grep -v '^#' "$work/classes"
} > "$list"
echo "$(grep -vc '^#' "$list") entries in $list"
