#!/usr/bin/env bash
# Configures and builds into ${TALLADOR_BUILD:-build}. TALLADOR_SANITIZE=ON
# builds with AddressSanitizer and UndefinedBehaviorSanitizer;
# TALLADOR_BENCH=OFF leaves the benchmarks out; TALLADOR_PCH=ON precompiles
# the test framework's headers and TALLADOR_UNITY=ON compiles sources in
# batches (both for builds without a warm compiler cache); TALLADOR_LINKER
# names the linker (lld, the default of every build); TALLADOR_SUITE_GROUP=N
# registers N test suites to a CTest test.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TALLADOR_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${TALLADOR_BUILD_TYPE:-RelWithDebInfo} \
  -DTALLADOR_SANITIZE=${TALLADOR_SANITIZE:-OFF} -DTALLADOR_TSAN=${TALLADOR_TSAN:-OFF} \
  -DTALLADOR_BENCH=${TALLADOR_BENCH:-ON} -DTALLADOR_PCH=${TALLADOR_PCH:-OFF} \
  -DTALLADOR_UNITY=${TALLADOR_UNITY:-OFF} -DTALLADOR_LINKER=${TALLADOR_LINKER:-lld} \
  -DTALLADOR_SUITE_GROUP=${TALLADOR_SUITE_GROUP:-1} >/dev/null
cmake --build "$build" -- ${TALLADOR_NINJA_FLAGS:-}
