"""The medians of the races the whole-process benchmarks run in rounds of
hyperfine (race_rounds in bench/tool_under_test.sh)."""

import json
import statistics


def report_medians(work, rounds, names):
    """Prints the median of each command named in `names`, in order, over
    the runs of every round exported to `work`/round1.json and on, and
    returns them by name."""
    times = [[] for _ in names]
    for r in range(1, rounds + 1):
        with open(f"{work}/round{r}.json") as f:
            for i, result in enumerate(json.load(f)["results"]):
                times[i].extend(result["times"])
    medians = dict(zip(names, (statistics.median(t) for t in times)))
    for name in names:
        print(f"  {name:22} median {medians[name]:8.3f} s over {len(times[0])} runs")
    return medians
