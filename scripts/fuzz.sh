#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer into ${TALLADOR_BUILD:-build-fuzz}.
#   bash scripts/fuzz.sh                   every target once over its seeds and
#                                          kept reproducers (as the tests do)
#   bash scripts/fuzz.sh TARGET [OPTION..] fuzz TARGET until stopped or until
#                                          a libFuzzer OPTION (-max_total_time=600)
#                                          ends it; fuzz/README.md says more
set -euo pipefail
cd "$(dirname "$0")/.."
TALLADOR_FUZZ=ON bash scripts/setup.sh
build=${TALLADOR_BUILD:-build-fuzz}
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALLADOR_FUZZ=ON -DTALLADOR_TESTS=OFF -DTALLADOR_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_targets
if (($# == 0)); then
  cd "$build"
  exec ctest -L fuzz --output-on-failure
fi
target=$1
shift
# New inputs go to a working corpus beside the build; findings (crash-,
# timeout-, oom- files) to its findings folder.
work="$build/fuzz/work/$target"
mkdir -p "$work/corpus" "$work/findings"
exec "$build/fuzz/fuzz_$target" -artifact_prefix="$work/findings/" -rss_limit_mb=2048 -timeout=10 \
  "$@" "$work/corpus" "fuzz/corpus/$target" "fuzz/regressions/$target"
