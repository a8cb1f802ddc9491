#!/usr/bin/env bash
# controls-screenshots.sh [OUTDIR] -- shows vnkctl-demo under Xvfb and takes
# screenshots of the controls, and of the colour combo's drop-down open on
# each of its tabs, for people to look at. Needs a built tree (VNKCTL_DEMO,
# default build/controls/demo/vnkctl-demo), xvfb-run and ImageMagick.
# OUTDIR defaults to docs/screenshots.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/docs/screenshots}
DEMO=${VNKCTL_DEMO:-$ROOT/build/controls/demo/vnkctl-demo}
[[ -x $DEMO ]] || { echo "no vnkctl-demo at $DEMO: build first or set VNKCTL_DEMO" >&2; exit 2; }
mkdir -p "$OUT"

# shot NAME [--open TAB]: the top left of the screen, where the demo opens.
shot() {
    local name=$1
    shift
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        "$0" "${@:2}" & pid=$!
        sleep 2
        import -window root -crop 460x548+0+0 "$1"
        kill $pid' "$DEMO" "$OUT/$name.png" "$@"
}

shot controls-demo
for tab in palette system colors; do
    shot "color-combo-$tab" --open "$tab"
done
echo "screenshots in $OUT"
