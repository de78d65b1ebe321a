#!/usr/bin/env bash
# The proxy's own work per request, counted rather than timed: vantwire runs under callgrind and
# the instructions it executes in user space are divided by the requests wrk completed, for a
# rewritten page, a passed-through GIF and a GIF answered from the image cache. Unlike the rates
# of run.sh, the count does not move with the load of a shared machine (the kernel's share, the
# sockets' copies and wake-ups, is not in it). With QV_BENCH_BASELINE (a folder holding an
# earlier build's proxy_bench_host and libvantwire.so*), the earlier build is counted the same
# way and the ratios now / before are printed.
#   bench/proxy/instructions.sh   (QV_BENCH_BUILD=build folder, QV_BENCH_SECONDS=3, QV_BENCH_BASELINE=folder)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${QV_BENCH_BUILD:-$root/build/bench-proxy}"
seconds="${QV_BENCH_SECONDS:-3}"
baseline="${QV_BENCH_BASELINE:-}"

# The packages it drives, the build, the scratch folder (common.sh).
source "$here/common.sh"
bench_install wrk valgrind curl
bench_build

"$build/bench/proxy/proxy_bench_origin" "$work/origin.port" & pids+=($!)
wait_file "$work/origin.port"; oport="$(cat "$work/origin.port")"

# count NAME HOST_PROGRAM LIBRARY_FOLDER: one line per kind of request, "NAME KIND INSTRUCTIONS"
count() {
  local name=$1 program=$2 lib=$3 dir="$work/$1" vpid vport kind url line requests dump total
  mkdir -p "$dir/cache"
  LD_LIBRARY_PATH="$lib" valgrind --tool=callgrind --callgrind-out-file="$dir/cg.%p" "$program" "$oport" \
    "$dir/cache" "$dir/port" >/dev/null 2>&1 & vpid=$!
  pids+=($vpid)
  wait_file "$dir/port"; vport="$(cat "$dir/port")"
  for _ in 1 2; do curl -s -o /dev/null -x "http://127.0.0.1:$vport" "http://img.arenagame.com:$oport/i/x.gif"; done
  for kind in page gif cached-gif; do
    case $kind in
      page) url="http://capitalcity.arenagame.com:$oport/main.pl" ;;
      gif) url="http://static.example.org:$oport/i/x.gif" ;;
      cached-gif) url="http://img.arenagame.com:$oport/i/x.gif" ;;
    esac
    # The connections' storage grows once; the count starts after that.
    QV_URL="$url" QV_HOST=x wrk -t1 -c4 -d1s -s "$here/request.lua" "http://127.0.0.1:$vport" >/dev/null
    callgrind_control -z "$vpid" >/dev/null 2>&1
    line="$(QV_URL="$url" QV_HOST=x wrk -t1 -c4 -d"${seconds}s" -s "$here/request.lua" "http://127.0.0.1:$vport" |
            grep '^RESULT')"
    callgrind_control -d "$kind" "$vpid" >/dev/null 2>&1
    requests="$(echo "$line" | awk '{print $5}')"
    dump="$(ls -t "$dir"/cg.*.* | head -1)"
    total="$(awk '/^summary:/ {print $2}' "$dump")"
    echo "$name $kind $((total / requests))"
  done
  kill "$vpid"; wait "$vpid" 2>/dev/null || true
}

results="$work/results"
count now "$build/bench/proxy/proxy_bench_host" "$build/src/protocol" > "$results"
[ -n "$baseline" ] && count before "$baseline/proxy_bench_host" "$baseline" >> "$results"

python3 - "$results" <<'PY'
import sys
counts = {}
for line in open(sys.argv[1]):
    name, kind, n = line.split()
    counts[(name, kind)] = int(n)
print("user-space instructions per request")
print("%-12s %14s %14s %8s" % ("", "now", "before", "ratio"))
for kind in ["page", "gif", "cached-gif"]:
    now, before = counts.get(("now", kind)), counts.get(("before", kind))
    print("%-12s %14d %14s %8s" % (kind, now, before if before else "-", "%.2f" % (now / before) if before else "-"))
PY
