#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database (once) and opens the costing window
# through the host, as the suite would. Extra arguments go to korva-host (for instance --modal,
# --language 3, --screenshot FILE).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

db="${KORVA_DEMO_DB:-demo-db}"
if [ ! -e "$db/main.db" ]; then
  build/default/bin/korva-db create "$db" --data demo
fi
build/default/bin/korva-db show "$db"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: set DISPLAY (or run under xvfb-run), or QT_QPA_PLATFORM=offscreen with --screenshot FILE." >&2
  exit 1
fi
exec build/default/bin/korva-host --database "$db" "$@"
