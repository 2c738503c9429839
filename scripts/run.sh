#!/usr/bin/env bash
# Installs what is missing, builds Kovrin and starts it on the demo database
# (created beside the program on first run). Arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "${KOVRIN_BUILD_DIR:-$root/build}/kovrin" "$@"
