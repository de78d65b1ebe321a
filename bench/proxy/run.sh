#!/usr/bin/env bash
# Proxy benchmark: in one run, the same 150 KB windows-1251 page and 5 KB GIF fetched
#   - directly from the origin,
#   - through vantwire (page rewritten by a handler that inserts a script before "</HEAD>" and
#     replaces a marker everywhere; GIF passed through; GIF answered from the image cache), and
#     at 8 connections through a second vantwire without a handler ("vantwire-plain": the page
#     held whole and served as received), which parts the library's own CPU from the handler's,
#   - through Privoxy and through mitmproxy doing the same rewrite,
#   - through the floor (proxy_bench_relay, BenchRelay.cpp): a bare relay that does only the
#     socket work any rewriting proxy must do (read the request, send it over a kept connection,
#     read the answer whole, send it back unchanged), the least CPU a request can cost here,
# with wrk: latency at 1 connection (median, p99) and throughput at 8 and 32 connections, printed
# as ratios to direct, plus the CPU time per request of each proxy (and of the origin per GIF):
# the work per request, which the load of a shared machine bends far less than the rates.
# vantwire's CPU per request is also printed against the floor's: what the proxy costs above the
# machine's own limit (an absolute goal below the floor cannot be met on this machine).
# QV_BENCH_SKIP="vantwire-plain" (or "floor") leaves those out.
# The machine is shared and noisy: every measurement is repeated in QV_BENCH_ROUNDS interleaved
# rounds and the best round counts (highest throughput, lowest latency), the same for every
# contender; CPU per page is the total over all rounds.
# A second vantwire ("vantwire-before") runs in the same rounds when QV_BENCH_BASELINE names a
# folder holding an earlier build's proxy_bench_host and libvantwire.so*: before and after
# side by side on the same noise.
#   bench/proxy/run.sh   (QV_BENCH_SECONDS=2 per measurement, QV_BENCH_ROUNDS=3, QV_BENCH_BUILD=build folder,
#                         QV_BENCH_BASELINE=folder, QV_BENCH_SKIP="mitmproxy ..." contenders left out,
#                         QV_BENCH_FLOOR=epoll|threads: the floor's one epoll thread (default) or a
#                         blocking thread per connection)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${QV_BENCH_BUILD:-$root/build/bench-proxy}"
seconds="${QV_BENCH_SECONDS:-2}"
rounds="${QV_BENCH_ROUNDS:-3}"
baseline="${QV_BENCH_BASELINE:-}"
skip=" ${QV_BENCH_SKIP:-} "
floor_mode="${QV_BENCH_FLOOR:-epoll}"

# The comparison proxies and the load generator (Debian packages), installed when missing;
# the build and the scratch folder (common.sh).
source "$here/common.sh"
bench_install wrk privoxy mitmproxy
bench_build

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 150); do (exec 3<>/dev/tcp/127.0.0.1/"$1") 2>/dev/null && return 0; sleep 0.1; done; echo "timeout: port $1" >&2; exit 1; }

"$build/bench/proxy/proxy_bench_origin" "$work/origin.port" & opid=$!; pids+=($opid)
wait_file "$work/origin.port"; oport="$(cat "$work/origin.port")"

mkdir -p "$work/cache"
"$build/bench/proxy/proxy_bench_host" "$oport" "$work/cache" "$work/vantwire.port" & vpid=$!; pids+=($vpid)
wait_file "$work/vantwire.port"; vport="$(cat "$work/vantwire.port")"
mkdir -p "$work/cache-plain"
"$build/bench/proxy/proxy_bench_host" "$oport" "$work/cache-plain" "$work/plain.port" plain & plainpid=$!
pids+=($plainpid)
wait_file "$work/plain.port"; plainport="$(cat "$work/plain.port")"
if [ -n "$baseline" ]; then
  mkdir -p "$work/cache-before"
  LD_LIBRARY_PATH="$baseline" "$baseline/proxy_bench_host" "$oport" "$work/cache-before" "$work/before.port" & bpid=$!
  pids+=($bpid)
  wait_file "$work/before.port"; bport="$(cat "$work/before.port")"
fi

"$build/bench/proxy/proxy_bench_relay" "$oport" "$work/floor.port" "$floor_mode" & fpid=$!; pids+=($fpid)
wait_file "$work/floor.port"; fport="$(cat "$work/floor.port")"

pport="$(free_port)"
cat > "$work/privoxy.filter" <<'F'
FILTER: qvrewrite insert a script before the head end and replace the marker
s@</HEAD>@<script src="/qv.js"></script></HEAD>@
s@QV_MARKER_TEXT@Quovant@g
F
printf '{ +filter{qvrewrite} }\n/\n' > "$work/privoxy.action"
cat > "$work/privoxy.config" <<C
confdir $work
actionsfile privoxy.action
filterfile privoxy.filter
listen-address 127.0.0.1:$pport
toggle 1
enable-remote-toggle 0
enable-edit-actions 0
buffer-limit 4096
keep-alive-timeout 30
default-server-timeout 30
socket-timeout 30
connection-sharing 1
max-client-connections 512
C
privoxy --no-daemon "$work/privoxy.config" >"$work/privoxy.log" 2>&1 & ppid=$!; pids+=($ppid)

mport="$(free_port)"
[[ "$skip" != *" mitmproxy "* ]] && mitmdump -q --listen-host 127.0.0.1 -p "$mport" -s "$here/mitm_rewrite.py" \
  --set confdir="$work/mitm" --set connection_strategy=lazy >"$work/mitm.log" 2>&1 & pids+=($!)
wait_port "$pport"; [[ "$skip" != *" mitmproxy "* ]] && wait_port "$mport"

page_game="http://capitalcity.arenagame.com:$oport/main.pl"
gif_pass="http://static.example.org:$oport/i/x.gif"
gif_cached="http://img.arenagame.com:$oport/i/x.gif"
page_plain="http://127.0.0.1:$oport/main.pl"
gif_plain="http://127.0.0.1:$oport/i/x.gif"

# Each proxy must really rewrite, or its numbers mean nothing.
check_rewrite() {
  local body; body="$(curl -s -x "http://127.0.0.1:$2" "$3" | tr -d '\0')"
  if [[ "$body" == *'<script src="/qv.js"></script></HEAD>'* && "$body" != *QV_MARKER_TEXT* ]]; then
    echo "$1: rewrite done"
  else
    echo "$1: rewrite NOT done"
  fi
}
check_rewrite vantwire "$vport" "$page_game"
[ -n "$baseline" ] && check_rewrite vantwire-before "$bport" "$page_game"
check_rewrite privoxy "$pport" "$page_plain"
[[ "$skip" != *" mitmproxy "* ]] && check_rewrite mitmproxy "$mport" "$page_plain"
curl -s -o /dev/null -x "http://127.0.0.1:$vport" "$gif_cached"   # stores the GIF in the cache
curl -s -o /dev/null -x "http://127.0.0.1:$vport" "$gif_cached"   # loads it into memory
if [ -n "$baseline" ]; then
  curl -s -o /dev/null -x "http://127.0.0.1:$bport" "$gif_cached"
  curl -s -o /dev/null -x "http://127.0.0.1:$bport" "$gif_cached"
fi

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
results="$work/results"
: > "$results"
# run NAME KIND CONNS PROXYPORT URL [CPU_PID]
run() {
  local name=$1 kind=$2 conns=$3 port=$4 url=$5 cpupid=${6:-} threads=2 host before after line
  [[ "$skip" == *" ${name%-cached} "* ]] && return 0
  [ "$conns" = 1 ] && threads=1
  host="${url#http://}"; host="${host%%/*}"
  local target="http://127.0.0.1:$port" path="$url"
  if [ "$port" = "$oport" ]; then path="/${url#http://*/}"; fi
  [ -n "$cpupid" ] && before="$(ticks "$cpupid")"
  line="$(QV_URL="$path" QV_HOST="$host" wrk -t"$threads" -c"$conns" -d"${seconds}s" --timeout 10s \
            -s "$here/request.lua" "$target" | grep '^RESULT' || echo 'RESULT 0 0 0 0 1')"
  [ -n "$cpupid" ] && after="$(ticks "$cpupid")"
  echo "$round $name $kind $conns ${line#RESULT } ${before:-0} ${after:-0}" >> "$results"
}

for round in $(seq "$rounds"); do
  for c in 1 8 32; do
    run direct page $c "$oport" "$page_plain"
    run direct gif $c "$oport" "$gif_plain" "$opid"
    run vantwire page $c "$vport" "$page_game" "$vpid"
    run vantwire gif $c "$vport" "$gif_pass" "$vpid"
    run vantwire-cached gif $c "$vport" "$gif_cached" "$vpid"
    if [ "$c" = 8 ]; then run vantwire-plain page $c "$plainport" "$page_game" "$plainpid"; fi
    if [ -n "$baseline" ]; then
      run vantwire-before page $c "$bport" "$page_game" "$bpid"
      run vantwire-before gif $c "$bport" "$gif_pass" "$bpid"
      run vantwire-before-cached gif $c "$bport" "$gif_cached" "$bpid"
    fi
    run floor page $c "$fport" "$page_plain" "$fpid"
    run floor gif $c "$fport" "$gif_plain" "$fpid"
    run privoxy page $c "$pport" "$page_plain" "$ppid"
    run privoxy gif $c "$pport" "$gif_plain" "$ppid"
    run mitmproxy page $c "$mport" "$page_plain"
    run mitmproxy gif $c "$mport" "$gif_plain"
  done
done

python3 - "$results" "$(getconf CLK_TCK)" <<'PY'
import sys
rows = {}     # best over the rounds
byround = {}  # round -> key -> figures of that round
for line in open(sys.argv[1]):
    rnd, name, kind, conns, p50, p99, rps, reqs, bad, before, after = line.split()
    key = (name, kind, int(conns))
    byround.setdefault(rnd, {})[key] = dict(p50=float(p50) / 1000, rps=float(rps), reqs=int(reqs),
                                            cpu=int(after) - int(before))
    r = rows.setdefault(key, dict(p50=float("inf"), p99=float("inf"), rps=0.0, reqs=0, bad=0, cpu=0))
    r["p50"] = min(r["p50"], float(p50) / 1000)
    r["p99"] = min(r["p99"], float(p99) / 1000)
    r["rps"] = max(r["rps"], float(rps))
    r["reqs"] += int(reqs)
    r["bad"] += int(bad)
    r["cpu"] += int(after) - int(before)
tck = int(sys.argv[2])
names = ["direct", "floor", "vantwire", "vantwire-cached", "vantwire-before", "vantwire-before-cached", "privoxy",
         "mitmproxy"]
ratio = lambda a, b: a / b if b else float("nan")
print()
print("%-22s %-5s %10s %10s %10s %10s  | ratios to direct: %6s %6s %6s %6s" %
      ("", "", "c1 p50 ms", "c1 p99 ms", "c8 req/s", "c32 req/s", "p50", "p99", "c8", "c32"))
for kind in ["page", "gif"]:
    for n in names:
        if (n, kind, 1) not in rows:
            continue
        r1, r8, r32 = rows[(n, kind, 1)], rows[(n, kind, 8)], rows[(n, kind, 32)]
        d1, d8, d32 = rows[("direct", kind, 1)], rows[("direct", kind, 8)], rows[("direct", kind, 32)]
        errs = r1["bad"] + r8["bad"] + r32["bad"]
        print("%-22s %-5s %10.3f %10.3f %10.0f %10.0f  | %24.2f %6.2f %6.2f %6.2f%s" %
              (n, kind, r1["p50"], r1["p99"], r8["rps"], r32["rps"],
               ratio(r1["p50"], d1["p50"]), ratio(r1["p99"], d1["p99"]), ratio(r8["rps"], d8["rps"]),
               ratio(r32["rps"], d32["rps"]), "  (%d errors)" % errs if errs else ""))
print()

# Each figure for the best round and as its range over the rounds (each round's own ratio).
def cpu_ms(figs, n, kind):
    r = figs.get((n, kind, 8))
    return r["cpu"] * 1000.0 / tck / r["reqs"] if r and r["reqs"] else float("nan")
def figures(v):
    cached = v + "-cached"
    return [
        ("page c=1 median / direct", lambda f: ratio(f[(v, "page", 1)]["p50"], f[("direct", "page", 1)]["p50"]), "<=", 2.5),
        ("page c=8 throughput / Privoxy", lambda f: ratio(f[(v, "page", 8)]["rps"], f[("privoxy", "page", 8)]["rps"]), ">=", 3),
        ("GIF pass-through c=8 throughput / Privoxy", lambda f: ratio(f[(v, "gif", 8)]["rps"], f[("privoxy", "gif", 8)]["rps"]), ">=", 1.5),
        ("cached GIF c=8 throughput / direct", lambda f: ratio(f[(cached, "gif", 8)]["rps"], f[("direct", "gif", 8)]["rps"]), ">=", 1),
        ("cached GIF c=1 median / direct", lambda f: ratio(f[(cached, "gif", 1)]["p50"], f[("direct", "gif", 1)]["p50"]), "<=", 1),
        ("CPU ms per rewritten page (c=8)", lambda f: cpu_ms(f, v, "page"), "<=", 0.05),
        ("CPU ms per rewritten page / floor's per page", lambda f: ratio(cpu_ms(f, v, "page"), cpu_ms(f, "floor", "page")), "", None),
        ("CPU ms per passed-through GIF (c=8)", lambda f: cpu_ms(f, v, "gif"), "", None),
        ("CPU ms per cached GIF (c=8)", lambda f: cpu_ms(f, cached, "gif"), "", None),
        # What the machine's load cannot bend: the work per request against the peers' work.
        ("passed-through GIF CPU / Privoxy's", lambda f: ratio(cpu_ms(f, v, "gif"), cpu_ms(f, "privoxy", "gif")), "", None),
        ("cached GIF CPU / the origin's per GIF", lambda f: ratio(cpu_ms(f, cached, "gif"), cpu_ms(f, "direct", "gif")), "", None),
        ("passed-through GIF CPU / floor's per GIF", lambda f: ratio(cpu_ms(f, v, "gif"), cpu_ms(f, "floor", "gif")), "", None),
    ]
for v in ["vantwire", "vantwire-before"]:
    if (v, "page", 1) not in rows or ("privoxy", "page", 1) not in rows:
        continue
    print("%s:%s %8s  %-15s" % (v, " " * (48 - len(v)), "best", "rounds (CPU: over all rounds, then each)"))
    for text, fn, op, goal in figures(v):
        best = fn(rows)
        each = [fn(f) for f in byround.values()]
        verdict = ""
        if goal is not None:
            ok = best <= goal if op == "<=" else best >= goal
            verdict = "target %s %-5s %s" % (op, goal, "met" if ok else "NOT MET")
        print("  %-47s %8.3f  %6.3f-%-6.3f  %s" % (text, best, min(each), max(each), verdict))
print("%-49s %8.3f" % ("Privoxy CPU ms per rewritten page (c=8)", cpu_ms(rows, "privoxy", "page")))
# The floor's CPU per request, the machine's limit for any proxy, and the library's own CPU per
# held page without a handler (over all rounds, then each).
for name, kind, text in [("floor", "page", "floor CPU ms per page (c=8)"), ("floor", "gif", "floor CPU ms per GIF (c=8)"),
                         ("vantwire-plain", "page", "page held without a handler: CPU ms (c=8)")]:
    if (name, kind, 8) in rows:
        each = [cpu_ms(f, name, kind) for f in byround.values() if (name, kind, 8) in f]
        print("%-49s %8.3f  %6.3f-%-6.3f" % (text, cpu_ms(rows, name, kind), min(each), max(each)))
if ("vantwire-plain", "page", 8) in rows and ("floor", "page", 8) in rows:
    each = [ratio(cpu_ms(f, "vantwire-plain", "page"), cpu_ms(f, "floor", "page")) for f in byround.values()
            if ("vantwire-plain", "page", 8) in f and ("floor", "page", 8) in f]
    print("%-49s %8.3f  %6.3f-%-6.3f" % ("page held without a handler / floor's per page",
          ratio(cpu_ms(rows, "vantwire-plain", "page"), cpu_ms(rows, "floor", "page")), min(each), max(each)))
PY
