#!/usr/bin/env bash
# Installs what is missing, builds into build/ and shows orvane-cli at work.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
orvane_install_packages
orvane_build
cli=build/cli/orvane-cli
echo "\$ orvane-cli expand '[19|20]^d^d'"
"$cli" expand '[19|20]^d^d'
echo "\$ orvane-cli match '19^d^d' --text 'born 1965, died 2001'"
"$cli" match '19^d^d' --text 'born 1965, died 2001'
