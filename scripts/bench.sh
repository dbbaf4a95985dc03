#!/usr/bin/env bash
# bench.sh [build-dir] [-- benchmark args...]: installs what is missing, builds the benchmarks optimised
# and runs every binary in <build-dir>/bench/ (default build-bench), then prints each figure beside its
# baseline with the ratio. Pairs are found by name (see bench/CMakeLists.txt): "X" and "X/baseline" or
# "X/baseline-<what>". Arguments after "--" go to every benchmark binary (e.g. --benchmark_filter=md5).
# BENCH_JOBS sets the build's parallel jobs (default 3). Figures that report memory counters (rss_MiB,
# pss_MiB, private_MiB) are also listed beside their baselines' in a second table.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build-bench"
if [ $# -gt 0 ] && [ "$1" != "--" ]; then dir=$1; shift; fi
[ $# -gt 0 ] && [ "$1" = "--" ] && shift

# Only the table goes to standard output; the build and each binary's own report go to standard error.
"$top/scripts/install-deps.sh" >&2
# Only the benchmarks and what they run are built, with few jobs: the machine may be shared.
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=OFF -DKORVANE_BENCH=ON \
    -DKORVANE_TESTS=OFF >/dev/null
cmake --build "$dir" -j"${BENCH_JOBS:-3}" --target benchmarks >&2

results=$(mktemp)
trap 'rm -f "$results" "$results".one' EXIT
status=0
for bin in "$dir"/bench/*; do
    [ -f "$bin" ] && [ -x "$bin" ] || continue
    envs=()
    if [ -f "$bin.env" ]; then mapfile -t envs < <(grep -v '^[[:space:]]*$' "$bin.env"); fi
    echo "== $(basename "$bin")" >&2
    # The console output goes to the terminal; the CSV lines are collected for the table.
    if env "${envs[@]}" "$bin" --benchmark_out="$results.one" --benchmark_out_format=csv "$@" >&2; then
        # The CSV starts after Google Benchmark's context lines, at its header.
        # The header is kept: it names the columns of the binary's counters.
        awk '/^name,/ { found = 1 } found { print }' "$results.one" >> "$results"
    else
        echo "bench.sh: $(basename "$bin") failed" >&2
        status=1
    fi
done

# name,iterations,real_time,cpu_time,time_unit,... -> figure/baseline table; times in one unit. A
# benchmark run with repetitions is represented by its median; its other aggregates are left out.
awk -F, '
function strip(n) {
    gsub(/^"|"$/, "", n)
    gsub(/\/(real_time|manual_time|process_time|iterations:[0-9]+|repeats:[0-9]+|min_time:[0-9.]+s?|threads:[0-9]+)/, "", n)
    return n
}
function ns(t, unit) { return unit == "s" ? t * 1e9 : unit == "ms" ? t * 1e6 : unit == "us" ? t * 1e3 : t }
function show(t) {
    if (t >= 1e9) return sprintf("%.3f s", t / 1e9)
    if (t >= 1e6) return sprintf("%.3f ms", t / 1e6)
    if (t >= 1e3) return sprintf("%.3f us", t / 1e3)
    return sprintf("%.1f ns", t)
}
$1 == "name" {
    delete column
    for (i = 1; i <= NF; i++) { c = $i; gsub(/"/, "", c); column[c] = i }
    next
}
{
    name = strip($1)
    if ($3 == "" || name ~ /_(mean|stddev|cv)$/) next
    median = sub(/_median$/, "", name)
    if ("pss_MiB" in column && $(column["pss_MiB"]) != "" && (median || !(name in hasMedian))) {
        rss[name] = $(column["rss_MiB"]); pss[name] = $(column["pss_MiB"]); priv[name] = $(column["private_MiB"])
    }
    if (!(name in time)) order[++count] = name
    if (median) { time[name] = ns($3, $5); hasMedian[name] = 1 }
    else if (!(name in hasMedian)) time[name] = ns($3, $5)
}
END {
    printf "%-52s %14s  %-36s %14s %8s\n", "figure", "time", "baseline", "baseline time", "ratio"
    for (i = 1; i <= count; i++) {
        b = order[i]
        at = index(b, "/baseline")
        if (at == 0) continue
        rest = substr(b, at + 9)
        if (rest != "" && rest !~ /^-/) continue
        figure = substr(b, 1, at - 1)
        if (!(figure in time)) { printf "%-52s %14s  %-36s %14s %8s\n", figure, "-", b, show(time[b]), "-"; continue }
        what = rest == "" ? "baseline" : substr(rest, 2)
        ratio = time[b] > 0 ? sprintf("%.2fx", time[figure] / time[b]) : "-"
        printf "%-52s %14s  %-36s %14s %8s\n", figure, show(time[figure]), what, show(time[b]), ratio
        if ((figure in pss) && (b in pss)) memory[++memories] = figure SUBSEP b
    }
    if (memories == 0) exit
    printf "\n%-52s %26s  %26s %8s\n", "memory (MiB: resident / proportional / private)", "figure", "baseline", "pss ratio"
    for (i = 1; i <= memories; i++) {
        split(memory[i], pair, SUBSEP)
        f = pair[1]; b = pair[2]
        printf "%-52s %8.1f /%7.1f /%7.1f  %8.1f /%7.1f /%7.1f %8s\n", f, rss[f], pss[f], priv[f], rss[b], pss[b], priv[b],
               (pss[b] > 0 ? sprintf("%.2fx", pss[f] / pss[b]) : "-")
    }
}' "$results"
exit $status
