#!/usr/bin/env bash
# gui-screenshots.sh [OUTDIR] -- runs the desktop program under Xvfb on the
# sample project, scans it with F5 and saves screenshots of the main window
# with the ScanSet window, a source window with its results and a freshly
# tagged block, a TokenSet window and the Token Properties sheet, the four
# pages of the ScanSet Wizard, the help window, the Select Report dialog and a
# report window into OUTDIR (default
# docs/screenshots). Needs a built tree (build/app/orvane, build/cli/orvane-cli)
# and xvfb, xdotool and imagemagick. Not part of ./test.sh.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/docs/screenshots}
PROGRAM=${ORVANE_PROGRAM:-$ROOT/build/app/orvane}
CLI=${ORVANE_CLI:-$ROOT/build/cli/orvane-cli}
[[ -x $PROGRAM && -x $CLI ]] || { echo "build first: no $PROGRAM or $CLI" >&2; exit 2; }
for tool in xvfb-run xdotool import; do
    command -v $tool >/dev/null || { echo "missing $tool (xvfb, xdotool, imagemagick)" >&2; exit 2; }
done

mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export ORVANE_REGISTRY_DIR="$WORK/registry"
mkdir -p "$ORVANE_REGISTRY_DIR"
"$CLI" filetypes import-defaults >/dev/null
cp -r "$ROOT/data/sample" "$WORK/sample"

cat >"$WORK/session.sh" <<SESSION
set -euo pipefail
"$PROGRAM" "$WORK/sample/sample.ovs" &
pid=\$!
sleep 3
main=\$(xdotool search --sync --pid \$pid --name '^Orvane\$' | head -1)
xdotool windowmove \$main 0 0 windowsize \$main 1200 820
sleep 1
# Focus the tree by a click on its root, then scan.
xdotool mousemove 90 84 click 1
xdotool key F5
sleep 2
xdotool key Return      # OK in the Scan Settings sheet
sleep 3
xdotool key Return      # the "Scan Finished" message
sleep 1
# Without a window manager the focus does not come back by itself.
xdotool mousemove 90 84 click 1
xdotool key F4 F4 F4    # walk to the third result
sleep 1
import -window root -crop 1200x820+0+0 "$OUT/scanset.png"
# The first result's source window (a copy of the sample: tagging edits it), maximised.
xdotool mousemove 500 102 click --repeat 2 1
sleep 2
xdotool mousemove 1164 250 click 1
sleep 1
xdotool key F4 F4 F4 F4
sleep 1
import -window root -crop 1200x820+0+0 "$OUT/source-window.png"
# Tag is_leap (lines 8-11) as Checked with Ctrl+T and the Tag Code dialog.
xdotool mousemove 300 200 click 1
xdotool key ctrl+Home Down Down Down Down Down Down Down shift+Down shift+Down shift+Down shift+Down
xdotool key ctrl+t
sleep 1
xdotool key Down Tab ctrl+a
xdotool type "reviewer"
xdotool key Tab
xdotool type "checked against the 2000 rule"
xdotool key Return
sleep 1
xdotool key ctrl+Home
sleep 1
import -window root -crop 1200x820+0+0 "$OUT/source-tagged.png"
kill \$pid
wait \$pid 2>/dev/null || true
SESSION
xvfb-run -a -s "-screen 0 1280x900x24" bash "$WORK/session.sh"

cat >"$WORK/tokens.sh" <<SESSION
set -euo pipefail
tokenset=\$(ls "$ROOT/data/Common TokenSets"/*.otk | head -1)
"$PROGRAM" "\$tokenset" &
pid=\$!
sleep 3
main=\$(xdotool search --sync --pid \$pid --name '^Orvane\$' | head -1)
xdotool windowmove \$main 0 0 windowsize \$main 1200 820
sleep 1
xdotool mousemove 120 120 click 1
sleep 1
import -window root -crop 1200x820+0+0 "$OUT/tokenset.png"
xdotool key Return      # the Token Properties sheet of the selected token
sleep 2
import -window root -crop 1200x820+0+0 "$OUT/token-properties.png"
xdotool key Escape
kill \$pid
wait \$pid 2>/dev/null || true
SESSION
xvfb-run -a -s "-screen 0 1280x900x24" bash "$WORK/tokens.sh"
# A first start: Getting Started, the wizard on the sample's sources with two
# TokenSets, its scan, then F1 in the ScanSet window.
cat >"$WORK/wizard.sh" <<SESSION
set -euo pipefail
# The window of the program titled exactly so (xdotool's search also matches others).
window() {
    for id in \$(xdotool search --sync --pid \$pid --name "\$1"); do
        [[ \$(xdotool getwindowname \$id) == "\$1" ]] && { echo \$id; return; }
    done
}
# Windows without a window manager are captured from the screen by their geometry.
shot() {
    sleep 1
    eval \$(xdotool getwindowgeometry --shell \$1)
    import -window root -crop \${WIDTH}x\${HEIGHT}+\${X}+\${Y} "$OUT/\$2.png"
}
"$PROGRAM" &
pid=\$!
sleep 3
xdotool key Return      # Getting Started: the wizard is the default choice
sleep 2
wizard=\$(window "ScanSet Wizard")
shot \$wizard wizard-1-intro
xdotool key alt+n
sleep 1
xdotool type "$ROOT/data/sample"
shot \$wizard wizard-2-item
xdotool key alt+n
sleep 1
# Check "C and C++" and "Java and JavaScript" (the second and seventh rows).
xdotool mousemove --window \$wizard 40 150 click 1
xdotool mousemove --window \$wizard 40 240 click 1
shot \$wizard wizard-3-tokensets
xdotool key alt+n
shot \$wizard wizard-4-finished
xdotool key Return      # Finish, with "start a scan now"
sleep 2
xdotool key Return      # OK in the Scan Settings sheet
sleep 3
xdotool key Return      # the "Scan Finished" message
sleep 1
xdotool mousemove 90 84 click 1
xdotool key F1
sleep 2
help=\$(window "Orvane Help - The ScanSet window")
xdotool windowmove \$help 160 40 windowsize \$help 960 700
shot \$help help
kill \$pid
wait \$pid 2>/dev/null || true
SESSION
xvfb-run -a -s "-screen 0 1280x900x24" bash "$WORK/wizard.sh"

# Reports: the Select Report dialog of the main menu, then "Results Detailed"
# in a report window (the web view's first start takes a few seconds).
cat >"$WORK/reports.sh" <<SESSION
set -euo pipefail
"$PROGRAM" "$ROOT/data/sample/sample.ovs" &
pid=\$!
sleep 3
main=\$(xdotool search --sync --pid \$pid --name '^Orvane\$' | head -1)
xdotool windowmove \$main 0 0 windowsize \$main 1200 820
sleep 1
xdotool mousemove 90 84 click 1
xdotool key F5
sleep 2
xdotool key Return      # OK in the Scan Settings sheet
sleep 3
xdotool key Return      # the "Scan Finished" message
sleep 1
xdotool mousemove 90 84 click 1
xdotool key alt+f p     # File, Report...
sleep 2
import -window root -crop 1200x820+0+0 "$OUT/select-report.png"
xdotool type "Results D"
xdotool key Return
sleep 8
import -window root -crop 1200x820+0+0 "$OUT/report-window.png"
kill \$pid
wait \$pid 2>/dev/null || true
SESSION
xvfb-run -a -s "-screen 0 1280x900x24" bash "$WORK/reports.sh"
echo "Screenshots in $OUT"
