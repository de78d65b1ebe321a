# What the proxy benchmarks share (sourced by run.sh and instructions.sh; root, build and the
# packages' names are set by the caller):
#   bench_install PACKAGE...   installs the Debian packages that are missing
#   bench_build                configures the benchmark build once and builds its programs
#   work, pids, cleanup        a scratch folder and the background processes, both gone at exit
#   wait_file FILE             waits until FILE has content (30 s)

bench_install() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

bench_build() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_WITH_UI=OFF >/dev/null
  fi
  ninja -C "$build" proxy_bench_origin proxy_bench_host proxy_bench_relay >/dev/null
}

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

wait_file() { for _ in $(seq 300); do [ -s "$1" ] && return 0; sleep 0.1; done; echo "timeout: $1" >&2; exit 1; }
