#!/usr/bin/env bash
# setup-screenshots.sh [OUTDIR] -- runs Orvane's installer under Xvfb and saves a screenshot of
# every wizard page, the Browse folder tree, the create-folder question, the Exit Setup dialog
# and the uninstall window into OUTDIR (default docs/screenshots). Orvane ships without a
# licence text, so the installer is repacked here with a sample one to show the Licence page.
# Installs into a temporary folder and hive only. Needs a built tree (build/orvane-setup) and
# xvfb, xdotool and imagemagick. Not part of ./test.sh.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/docs/screenshots}
BUILD=${ORVANE_BUILD:-$ROOT/build}
[[ -x $BUILD/setup/setup && -x $BUILD/setup/mksetup && -f $BUILD/setup/orvane-stage.setup ]] ||
    { echo "build first: no $BUILD/orvane-setup" >&2; exit 2; }
for tool in xvfb-run xdotool import; do
    command -v $tool >/dev/null || { echo "missing $tool (xvfb, xdotool, imagemagick)" >&2; exit 2; }
done

mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home" "$WORK/tmp" "$WORK/registry" "$WORK/prefix"
sed 's/^\[setup\]$/[setup]\nlicence "Sample licence: this text stands where a product'"'"'s licence agreement is shown."/' \
    "$BUILD/setup/orvane-stage.setup" >"$WORK/demo.setup"
"$BUILD/setup/mksetup" "$WORK/demo.setup" -p "$BUILD/setup/setup" -o "$WORK/orvane-setup" -C "$BUILD/setup/orvane-stage"

cat >"$WORK/session.sh" <<SESSION
set -euo pipefail
export HOME="$WORK/home" TMPDIR="$WORK/tmp" ORVANE_REGISTRY_DIR="$WORK/registry"
export XDG_DATA_HOME="$WORK/home/.local/share" XDG_CONFIG_HOME="$WORK/home/.config"
export XDG_DATA_DIRS="$WORK/share" XDG_CONFIG_DIRS="$WORK/xdg"
# The root window is black: trimming it leaves the windows shown.
shot() { sleep 1; import -window root "$WORK/shot.png"; convert "$WORK/shot.png" -trim +repage "$OUT/setup-\$1.png"; }
"$WORK/orvane-setup" /installdir:"$WORK/prefix/Orvane" &
pid=\$!
sleep 3
shot 1-welcome;        xdotool key Return
shot 2-licence;        xdotool key space Return
shot 3-name;           xdotool key Return
shot 4-destination;    xdotool key Return
shot 4b-create-folder; xdotool key Return
shot 5-options;        xdotool key Return
shot 6-ready;          xdotool key Escape
shot 6a-exit-setup;    xdotool key Return; sleep 0.5; xdotool key Return
sleep 0.2; import -window root "$WORK/shot.png"
convert "$WORK/shot.png" -trim +repage "$OUT/setup-7-installing.png"
sleep 8
shot 8-finished;       xdotool key Return
wait \$pid
"$WORK/prefix/Orvane/Uninstall/unfenn0.exe" /uninstall:"$WORK/prefix/Orvane/Uninstall/unfenn0.log" &
pid=\$!
sleep 2; xdotool key Return
sleep 1.5; shot 9-uninstall
sleep 6; xdotool key Return
wait \$pid

# The folder tree of Browse, in a run that is then ended. Xvfb without a window manager
# passes no Alt shortcuts, so Browse is clicked.
"$WORK/orvane-setup" /installdir:"$WORK/prefix/Orvane" &
pid=\$!
sleep 3; xdotool key Return; sleep 1; xdotool key space Return; sleep 1; xdotool key Return; sleep 1
eval "\$(xdotool search --name '^Orvane Setup\$' getwindowgeometry --shell | tail -5)"
xdotool mousemove \$((X + 781)) \$((Y + 407)) click 1
shot 4a-browse
kill \$pid
SESSION
xvfb-run -a -s "-screen 0 1280x900x24" bash "$WORK/session.sh"
echo "screenshots in $OUT"
