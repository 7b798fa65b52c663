#!/usr/bin/python3
"""Prints the one table of make bench: the native benchmarks (Google Benchmark's JSON), the Wine
benchmark (tab-separated lines: name, wall ns, CPU ns, iterations, counters), the holiday listing
of moonleaf-tool against the same listing made with python3-holidays (timed here), and the goals
with what was measured against each. It reports; it never fails on a figure.

usage: bench_table.py NATIVE_JSON WINE_TSV MOONLEAF_TOOL
"""
import json
import statistics
import subprocess
import sys
import time

RUNS = 10

# The rules' own figure for a paint: per displayed month six key opens with a read and six with
# a write, so 36 key opens for three months.
RULE_KEY_OPENS_THREE_MONTHS = 36
REGISTRY_KINDS = ("creates", "opens", "queries", "sets", "deletes", "enumerations", "closes")

# Debian's python3-holidays (0.10.1) knows the Japanese holidays of 1949 to 2099 only and refuses
# any other year, so both listings cover those years: like with like.
PYTHON_YEARS = (1949, 2099)
PYTHON_LISTING = (
    "import holidays; "
    "[print(d, n) for d, n in sorted(holidays.Japan(years=range(%d, %d)).items())]"
    % (PYTHON_YEARS[0], PYTHON_YEARS[1] + 1)
)


def read_native(path):
    with open(path) as f:
        data = json.load(f)
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    rows = []
    known = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
             "iterations", "real_time", "cpu_time", "time_unit", "family_index",
             "per_family_instance_index", "aggregate_name", "aggregate_unit"}
    for b in data["benchmarks"]:
        unit = scale[b["time_unit"]]
        counters = {k: v for k, v in b.items() if k not in known}
        rows.append(("native", b["name"], b["real_time"] * unit, b["cpu_time"] * unit,
                     int(b["iterations"]), counters))
    return rows, data.get("context", {})


def read_wine(path):
    rows = {}
    with open(path) as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 4:
                continue
            counters = {}
            if len(parts) > 4 and parts[4]:
                for item in parts[4].split(","):
                    key, _, value = item.partition("=")
                    counters[key] = float(value)
            # A benchmark run twice (side by side with its partner) keeps its last round.
            rows[parts[0]] = ("wine", parts[0], float(parts[1]), float(parts[2]), int(parts[3]),
                              counters)
    return list(rows.values())


def timed_runs(command):
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True)  # warm-up
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        times.append((time.perf_counter() - start) * 1e9)
    lines = subprocess.run(command, stdout=subprocess.PIPE, check=True).stdout.count(b"\n")
    return statistics.median(times), min(times), max(times), lines


def row(text):
    print(text.rstrip())


def show_time(ns):
    for unit, size in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= size:
            return "%.3g %s" % (ns / size, unit)
    return "%.3g ns" % ns


def show_counters(counters):
    return ", ".join("%s %g" % (k, v) for k, v in counters.items())


def main():
    native, context = read_native(sys.argv[1])
    wine_all = read_wine(sys.argv[2])
    counted = [r for r in wine_all if r[1].startswith("registry_ops/")]
    wine = [r for r in wine_all if not r[1].startswith("registry_ops/")]
    tool = sys.argv[3]

    tool_command = [tool, "holidays", "--country", "jp"] + [str(y) for y in PYTHON_YEARS]
    python_command = ["/usr/bin/python3", "-c", PYTHON_LISTING]
    tool_time = timed_runs(tool_command)
    python_time = timed_runs(python_command)
    process_rows = [
        ("process", "moonleaf-tool holidays --country jp %d %d" % PYTHON_YEARS, tool_time[0],
         None, RUNS,
         {"min": tool_time[1], "max": tool_time[2], "lines": tool_time[3]}),
        ("process", "python3-holidays Japan %d-%d, sorted and printed" % PYTHON_YEARS,
         python_time[0], None, RUNS,
         {"min": python_time[1], "max": python_time[2], "lines": python_time[3]}),
    ]

    rows = native + wine + process_rows
    width = max(len(r[1]) for r in rows)
    row("%-7s  %-*s  %10s  %10s  %10s  %s" % ("where", width, "benchmark", "time", "CPU",
                                                 "iterations", "counters"))
    print("-" * (width + 60))
    for where, name, wall, cpu, iterations, counters in rows:
        if where == "process":
            extra = "min %s, max %s, %d lines" % (show_time(counters["min"]),
                                                  show_time(counters["max"]), counters["lines"])
            row("%-7s  %-*s  %10s  %10s  %10s  %s" % (where, width, name, show_time(wall),
                                                         "-", "%d runs" % iterations, extra))
        else:
            row("%-7s  %-*s  %10s  %10s  %10d  %s" % (where, width, name, show_time(wall),
                                                         show_time(cpu), iterations,
                                                         show_counters(counters)))
    print("(time: wall-clock per iteration; process rows: median of %d runs, output to /dev/null)"
          % RUNS)

    if counted:
        print()
        heading = "registry calls under Wine (counted)"
        name_width = max([len(heading)] + [len(r[1]) - len("registry_ops/") for r in counted])
        row("%-*s  %s  %9s" % (name_width, heading,
                               "  ".join("%12s" % k for k in REGISTRY_KINDS), "key opens"))
        print("-" * (name_width + 14 * len(REGISTRY_KINDS) + 11))
        for r in counted:
            counters = r[5]
            row("%-*s  %s  %9d" % (name_width, r[1][len("registry_ops/"):],
                                   "  ".join("%12d" % counters.get(k, 0) for k in REGISTRY_KINDS),
                                   counters.get("creates", 0) + counters.get("opens", 0)))
        print("(key opens: creates and opens; the rules' figure for a three-month paint is %d)"
              % RULE_KEY_OPENS_THREE_MONTHS)

    def find(where, prefix):
        for r in rows:
            if r[0] == where and r[1].startswith(prefix):
                return r
        return None

    goals = []  # (goal, measured text, share of the allowance; above 1 is missed)
    query = find("wine", "refresh_query_message")
    if query:
        goals.append(("refresh query under Wine < 2 us", show_time(query[2]), query[2] / 2000))
    decision = find("native", "refresh_query_decision")
    if decision:
        goals.append(("refresh decision native < 1 us", show_time(decision[2]),
                      decision[2] / 1000))
    whole = find("wine", "paint_whole")
    bare = find("wine", "paint_bare_gdi_replayed")
    if whole and bare:
        ratio = whole[2] / bare[2]
        goals.append(("three-month paint <= 1.5x replayed GDI calls",
                      "%.2fx (%s against %s)" % (ratio, show_time(whole[2]), show_time(bare[2])),
                      ratio / 1.5))
        allocations = whole[5].get("allocs/paint", 0)
        goals.append(("no heap allocation per paint after the first",
                      "%g per paint under Wine" % allocations,
                      0.0 if allocations == 0 else float("inf")))
    creation = find("wine", "creation/holiday_file_words:1000")
    if creation:
        goals.append(("creation, 1,000-word holiday file, Wine < 50 ms", show_time(creation[2]),
                      creation[2] / 50e6))
    for r in rows:
        if r[0] == "native" and r[1].startswith("import_ics/"):
            goals.append(("import-ics %s < 1 s" % r[1][len("import_ics/"):], show_time(r[2]),
                          r[2] / 1e9))
    speedup = python_time[0] / tool_time[0]
    goals.append(("moonleaf-tool >= 20x faster than python3-holidays",
                  "%.1fx (%s against %s)" % (speedup, show_time(tool_time[0]),
                                             show_time(python_time[0])), 20 / speedup))

    print()
    goal_width = max(len(g[0]) for g in goals)
    row("%-*s  %-8s  %-10s  %s" % (goal_width, "goal", "result", "allowance", "measured"))
    print("-" * (goal_width + 60))
    for goal, measured, share in goals:
        result = "met" if share <= 1 else "MISSED"
        used = "inf" if share == float("inf") else "%.0f%%" % (share * 100)
        row("%-*s  %-8s  %-10s  %s" % (goal_width, goal, result, used, measured))
    furthest = max(goals, key=lambda g: g[2])
    print("(allowance: the share of the goal's limit that the figure uses; above 100% is missed)")
    print("furthest from its goal: %s (%s)" % (furthest[0], furthest[1]))
    if context:
        print("native: %s, %d CPUs at %.0f MHz, Google Benchmark library build: %s" % (
            context.get("host_name", "?"), context.get("num_cpus", 0),
            context.get("mhz_per_cpu", 0), context.get("library_build_type", "?")))


if __name__ == "__main__":
    main()
