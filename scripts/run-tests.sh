#!/usr/bin/env bash
# Installs the dependencies, builds everything with the address and undefined-behaviour
# sanitizers and runs the whole test suite; builds everything again optimised (Release) and
# runs the whole suite there too, so faults that only the optimiser brings out show; then runs
# every fuzz target once over its seed corpus (a third, small build with clang: the targets and
# the libraries they need). Any failure fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
jobs="$(nproc)"

build=${NOOKVALE_TEST_BUILD:-build-asan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNOOKVALE_SANITIZE=ON
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 600

release=${NOOKVALE_RELEASE_BUILD:-build-release}
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$release" -j"$jobs"
ctest --test-dir "$release" --output-on-failure -j"$jobs" --timeout 600

./scripts/fuzz.sh --seeds-only --game "$build/game"
