#!/usr/bin/env bash
# Installs what is missing, builds into build/, then opens the bundled sample
# project in the desktop program when a display is available; without one it
# scans the sample headless and writes its "Results Detailed" report.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
orvane_install_packages
orvane_build

cli=build/cli/orvane-cli
# A hive of the demo's own, so the run never touches the machine's settings.
export ORVANE_REGISTRY_DIR="$PWD/build/demo-registry"
mkdir -p "$ORVANE_REGISTRY_DIR"
"$cli" filetypes import-defaults

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
    echo "\$ orvane data/sample/sample.ovs"
    exec build/app/orvane data/sample/sample.ovs
fi

echo "\$ orvane-cli scan data/sample/sample.ovs --report \"Results Detailed\" -O build/sample-report.html"
"$cli" scan data/sample/sample.ovs --report "Results Detailed" -O build/sample-report.html
echo
echo "Report written to build/sample-report.html"
