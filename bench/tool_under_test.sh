# Sourced by the whole-process benchmarks, from the repository's top folder:
# installs what they need and sets `run` to the morvane-run of the build
# folder named by the first argument (default: build) and `automaton` to
# the identifier automaton of the tool tests, which they all race.
source scripts/packages.sh
morvane_ensure_packages "${MORVANE_BENCH_PACKAGES[@]}"

run="$PWD/${1:-build}/tools/morvane-run"
automaton="$PWD/tests/tools/fixtures/identifier.dfa"
[[ -x "$run" ]] || { echo "No $run: build first (./test.sh)." >&2; exit 1; }
