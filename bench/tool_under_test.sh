# Sourced by the whole-process benchmarks, from the repository's top folder:
# installs what they need and sets `run` to the morvane-run of the build
# folder named by the first argument (default: build) and `automaton` to
# the identifier automaton of the tool tests, which they all race; gives
# them median_seconds and peak_kb for their report lines, and
# bench/dfa_files.py writes the .dfa files they generate.
source scripts/packages.sh
morvane_ensure_packages "${MORVANE_BENCH_PACKAGES[@]}"

run="$PWD/${1:-build}/tools/morvane-run"
automaton="$PWD/tests/tools/fixtures/identifier.dfa"
[[ -x "$run" ]] || { echo "No $run: build first (./test.sh)." >&2; exit 1; }

# The median time, in seconds to three places, of command I (from 0) of the
# hyperfine run exported to times.json in the current folder.
median_seconds() {
  python3 -c "import json,statistics; r=json.load(open('times.json'))['results'][$1]; print(f'{statistics.median(r[\"times\"]):.3f}')"
}

# The peak resident memory, in kilobytes, of one run of the shell command
# $1 (which may fail).
peak_kb() {
  { /usr/bin/time -f '%M' bash -c "$1" || true; } 2>&1 | tail -1
}
