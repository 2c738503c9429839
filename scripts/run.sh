#!/usr/bin/env bash
# Installs what is missing, builds Kovrin and starts it. Without arguments it
# opens the demonstration database beside the program, making it on the
# first run; otherwise the arguments go to the program (a database file).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KOVRIN_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
if [ $# -eq 0 ]; then
  demo="$build/demo.fdb"
  [ -f "$demo" ] || "$build/tools/kovrin-schema" demo "$demo"
  set -- "$demo"
fi
exec "$build/kovrin" "$@"
