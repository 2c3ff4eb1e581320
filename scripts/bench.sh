#!/usr/bin/env bash
# Builds the project (Release) into build/ and runs every benchmark program
# with repeated runs, keeping only the aggregates. Each program's results go
# to build/bench_results/<program>.json; the medians, with the spark step as ratios
# to its memory-traffic baseline, are printed as a Markdown table and kept in
# build/bench_results/summary.md.
#
#   bash scripts/bench.sh [repetitions]     (default 5)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
repetitions=${1:-5}
case $repetitions in
    # Google Benchmark reports aggregates such as the median only for two or
    # more repetitions; with one the table would come out empty.
    '' | *[!0-9]* | 0 | 1) echo "bench.sh: repetitions must be a whole number of 2 or more" >&2; exit 2 ;;
esac

bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DOMBRIX_BUILD_BENCH=ON

results=$build/bench_results
rm -rf "$results"
mkdir -p "$results"

# Every benchmark program the build made (bench/<folder>/<name>_bench).
mapfile -t binaries < <(find "$build/bench" -path '*/CMakeFiles' -prune -o \
    -type f -name '*_bench' -perm -u+x -print | sort)
if [ ${#binaries[@]} -eq 0 ]; then
    echo "bench.sh: no benchmark program in $build/bench" >&2
    exit 1
fi
outputs=()
for binary in "${binaries[@]}"; do
    program=$(basename "$binary")
    outputs+=("$results/$program.json")
    echo "== $program" >&2
    # One program at a time, so that none competes with another for the cores.
    "$binary" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
        --benchmark_out="$results/$program.json" --benchmark_out_format=json >&2
done

# The medians of every program, one row each, as time per iteration (frames
# per second for the stand-in host). The spark step's rows carry their ratio
# to the plain copy of the same bytes at the same thread count; the stand-in
# host's frames their ratio to the minimal GL program of the same effect and
# size (ombrix_limit_bench, the platform's limit).
summary=$results/summary.md
jq -n -r '
  def ns: .real_time * ({"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[.time_unit]);
  def short: if . >= 100 then round | tostring else . * 10 | round / 10 | tostring end;
  def duration: if . >= 1e6 then (. / 1e6 | short) + " ms"
                elif . >= 1e3 then (. / 1e3 | short) + " µs"
                else (short) + " ns" end;
  def threads: (.threads // 1 | floor | tostring);
  [inputs | (input_filename | sub(".*/"; "") | sub("\\.json$"; "")) as $program
          | .benchmarks[] | select(.aggregate_name == "median") | . + {program: $program}] as $m
  | ($m | map(select(.run_name | startswith("BM_baseline_copy/")))
        | map({key: threads, value: ns}) | from_entries) as $baseline
  | ($m | map(select(.run_name | startswith("BM_limit_")))
        | map({key: .label, value: ns}) | from_entries) as $limit
  | "| program | benchmark | median | ratio to baseline |",
    "|---|---|---|---|",
    ($m[] |
      (.run_name | sub("/real_time$"; "")) as $name
      | (if .fps then "\(.fps | short) fps (\(ns | duration) a frame)" else ns | duration end) as $value
      | (if ($name | test("^BM_(baseline_copy|simulate|pull|simulate_with_pull|reset)(/|$)")) and $baseline[threads]
         then "\(ns / $baseline[threads] * 1000 | round / 1000) at \(threads) thread(s)"
         elif ($name | startswith("BM_host_frame/")) and .label and $limit[.label]
         then "\(ns / $limit[.label] * 100 | round / 100) of the limit"
         else "" end) as $ratio
      | "| \(.program) | \($name)\(if .label then " (" + .label + ")" else "" end) | \($value) | \($ratio) |")
' "${outputs[@]}" >"$summary"

# The machine: threads, CPU model, and the GL renderer and version that the
# stand-in host's benchmark read from its context.
renderer=$(jq -r '.context.gl_renderer // "no GL context"' "$results/ombrix_fps_bench.json")
gl_version=$(jq -r '.context.gl_version // ""' "$results/ombrix_fps_bench.json")
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
{
    echo
    echo "Machine: $(nproc) threads ($cpu); GL renderer $renderer, $gl_version;" \
         "medians of $repetitions repetitions."
} >>"$summary"
cat "$summary"
echo "results: $results/*.json, table: $summary" >&2
