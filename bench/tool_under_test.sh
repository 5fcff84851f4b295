# Sourced by the whole-process benchmarks, from the repository's top folder:
# installs what they need and sets `run` to the morvane-run of the build
# folder named by the first argument (default: build) and `automaton` to
# the identifier automaton of the tool tests, which they all race; gives
# them median_seconds and peak_kb for their report lines, memory_work and
# race_rounds for the races run in rounds, and bench/dfa_files.py writes
# the .dfa files they generate.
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

# Sets `work` to a scratch folder in /dev/shm when there is one (so the
# disk's speed is not what is measured), removed at exit, and `rounds` and
# `runs_per_round` from MORVANE_BENCH_ROUNDS and MORVANE_BENCH_RUNS; prints
# the cores and the load the figures were taken under.
memory_work() {
  rounds=${MORVANE_BENCH_ROUNDS:-3}
  runs_per_round=${MORVANE_BENCH_RUNS:-3}
  local tmp_root=/dev/shm
  [[ -d $tmp_root && -w $tmp_root ]] || tmp_root=${TMPDIR:-/tmp}
  work=$(mktemp -d -p "$tmp_root")
  trap 'rm -rf "$work"' EXIT
  echo "$(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"
}

# Runs the shell commands given in `rounds` rounds of a few runs each, so
# slow moments of a shared machine fall on every command alike; round r's
# times go to $work/round$r.json, which bench/rounds.py reads.
race_rounds() {
  for ((round = 1; round <= rounds; round++)); do
    hyperfine --style none --ignore-failure --warmup 1 --runs "$runs_per_round" \
      --export-json "$work/round$round.json" "$@" \
      >/dev/null 2>"$work/hyperfine.err" ||
      { cat "$work/hyperfine.err" >&2; exit 1; }
  done
}
