#!/usr/bin/env bash
# Installs what is needed, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd "${TALLADOR_BUILD:-build}"
ctest --output-on-failure -j "$(nproc)" --timeout 300
