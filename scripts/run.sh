#!/usr/bin/env bash
# Installs what is needed, builds the program (and the loader library it
# binds) but no test or benchmark, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
TALLADOR_NINJA_FLAGS="tallador_program ${TALLADOR_NINJA_FLAGS:-}" bash scripts/build.sh
exec "./${TALLADOR_BUILD:-build}/bin/TalladorAmbertin43" "$@"
