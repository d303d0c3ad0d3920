#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database (once) and shows what it holds.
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
