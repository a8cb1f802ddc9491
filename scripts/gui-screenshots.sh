#!/usr/bin/env bash
# gui-screenshots.sh [OUTDIR] -- runs the desktop program under Xvfb on the
# sample project, scans it with F5 and saves screenshots of the main window
# with the ScanSet window, a source window with its results and a freshly
# tagged block, a TokenSet window and the Token Properties sheet into OUTDIR (default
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
echo "Screenshots in $OUT"
