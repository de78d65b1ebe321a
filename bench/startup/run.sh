#!/usr/bin/env bash
# Client start-up benchmark: the client (build/release) against the bundled demo game site under
# Xvfb, and, when it is installed, Falkon (a general Qt WebEngine browser) against the same site,
# side by side in interleaved rounds, each start with a fresh profile:
#   - time from process start to the first request reaching the site (a counting relay sits in
#     front of the demo site and is the only way to it),
#   - memory (PSS) of the whole process tree 10 s after start, and 10 s after login (the client:
#     its login action with a stored account, which shows the game's frameset; Falkon: a second
#     tab that logs in and shows the frameset),
#   - CPU time of the tree in the first 10 s, and in 30 s of idle after the login (the game's
#     frameset stays live: its chat and online frames poll the site),
#   - renderer processes 10 s after start.
# A third program, the bare view (bench/startup/BareView.cpp: one window, one web view, the same
# Qt 6 engine as the client and nothing else), is measured too when the build has it: Falkon runs
# its own engine release (Debian's Falkon is built on Qt 5), so the client / Falkon ratios hold
# the difference between the two engines as well; client / bare view is what the client adds.
# Each figure is the median of the rounds with its range; ratios are client / Falkon and
# client / bare view.
#   bench/startup/run.sh   (QV_BENCH_ROUNDS=3, QV_BENCH_BUILD=build folder, QV_BENCH_NO_FALKON=1, QV_BENCH_NO_BARE=1,
#                           QV_BENCH_START_PERF=prefix records the client and the bare view from their start with perf,
#                           QV_BENCH_BREAKDOWN=1 prints CPU and PSS at 10 s by process kind,
#                           QV_BENCH_SMAPS=folder keeps every process's smaps at 10 s there (where the memory is),
#                           QV_BENCH_IDLE_THREADS=1 also lists the threads that used CPU while idle,
#                           QV_BENCH_IDLE_PERF=file records the client's main process while idle with perf)
# QV_BENCH_BASELINE=<another client binary> (an earlier build) runs that one too, in the same rounds,
# and prints the client's ratios against it.
# Not part of ctest: it takes about a minute per start and wants a quiet machine.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${QV_BENCH_BUILD:-$root/build/release}"
rounds="${QV_BENCH_ROUNDS:-3}"

# What the benchmark drives (Debian packages), installed when missing; Falkon only when asked
# for (QV_BENCH_INSTALL_FALKON=1), it is the comparison, not a need.
wanted=(xvfb xauth xdotool python3)
[ "${QV_BENCH_INSTALL_FALKON:-0}" = "1" ] && wanted+=(falkon)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

client="$build/src/app/quovant"
site="$build/demo/quovant-demo-site"
bare="$build/bench/startup/qv_bare_view"
if [ ! -x "$client" ] || [ ! -x "$site" ]; then
  cmake --build "$build" --target quovant quovant-demo-site >/dev/null
fi
# The engine's yardstick is built when the build has the benchmarks (QV_WITH_BENCH).
if [ ! -x "$bare" ]; then cmake --build "$build" --target qv_bare_view >/dev/null 2>&1 || true; fi
[ -x "$bare" ] && [ "${QV_BENCH_NO_BARE:-0}" != "1" ] || bare=""
falkon=""
if [ "${QV_BENCH_NO_FALKON:-0}" != "1" ] && command -v falkon >/dev/null; then falkon="$(command -v falkon)"; fi

exec python3 - "$client" "$site" "$falkon" "$rounds" "${QV_BENCH_BASELINE:-}" "$bare" <<'PY'
import os, signal, socket, statistics, subprocess, sys, tempfile, threading, time

client, site, falkon, rounds, baseline, bare = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5], sys.argv[6]
def interrupted(*_): raise KeyboardInterrupt
signal.signal(signal.SIGTERM, interrupted)
signal.signal(signal.SIGINT, interrupted)  # also when started in the background
work = tempfile.mkdtemp(prefix="qv-startup-")
procs = []

def spawn(args, env=None, **kw):
    p = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         start_new_session=True, **kw)
    procs.append(p)
    return p

def stop(p, wait=8.0):
    if p.poll() is None:
        try: os.killpg(p.pid, signal.SIGTERM)
        except ProcessLookupError: pass
        try: p.wait(wait)
        except subprocess.TimeoutExpired: pass
    try: os.killpg(p.pid, signal.SIGKILL)  # whatever of the tree is left
    except ProcessLookupError: pass
    try: p.wait(2)
    except subprocess.TimeoutExpired: pass

# ---- display ----
display = None
for n in range(90, 140):
    if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
        display = ":%d" % n
        break
xvfb = spawn(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"])
for _ in range(100):
    if os.path.exists("/tmp/.X11-unix/X" + display[1:]): break
    time.sleep(0.05)

# ---- demo site and the counting relay in front of it ----
site_proc = subprocess.Popen([site, "--port", "0"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             start_new_session=True, text=True)
procs.append(site_proc)
line = site_proc.stdout.readline().strip()
if not line.startswith("listening on "):
    sys.exit("the demo site did not start")
site_port = int(line.rsplit(":", 1)[1])

class Relay:
    """Accepts connections and pipes them to the demo site; notes when the first one came."""
    def __init__(self):
        self.first = None
        self.login = None
        self.sock = socket.socket()
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(256)
        self.port = self.sock.getsockname()[1]
        threading.Thread(target=self.accept, daemon=True).start()
    def reset(self): self.first = self.login = None
    def accept(self):
        while True:
            try: c, _ = self.sock.accept()
            except OSError: return
            if self.first is None: self.first = time.monotonic()
            try: u = socket.create_connection(("127.0.0.1", site_port))
            except OSError: c.close(); continue
            for a, b, up in ((c, u, True), (u, c, False)):
                threading.Thread(target=self.pipe, args=(a, b, up), daemon=True).start()
    def pipe(self, a, b, up):
        try:
            while True:
                d = a.recv(65536)
                if not d: break
                if up and self.login is None and b"/enter.pl" in d: self.login = time.monotonic()
                b.sendall(d)
        except OSError: pass
        for s in (a, b):
            try: s.shutdown(socket.SHUT_RDWR)
            except OSError: pass

relay = Relay()

# ---- process-tree figures ----
def children_map():
    kids = {}
    for d in os.listdir("/proc"):
        if not d.isdigit(): continue
        try:
            with open("/proc/%s/stat" % d) as f: s = f.read()
        except OSError: continue
        ppid = int(s[s.rindex(")") + 2:].split()[1])
        kids.setdefault(ppid, []).append(int(d))
    return kids

def tree(pid):
    kids, out, todo = children_map(), [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(kids.get(p, []))
    return out

def memory_mb(pid):
    """PSS of the tree, and its private memory (USS): PSS shares the engine's libraries with every
    other engine process on the machine, so it moves with what else runs; USS does not."""
    pss = uss = 0
    for p in tree(pid):
        try:
            with open("/proc/%d/smaps_rollup" % p) as f:
                for l in f:
                    if l.startswith("Pss:"): pss += int(l.split()[1])
                    elif l.startswith(("Private_Clean:", "Private_Dirty:")): uss += int(l.split()[1])
        except OSError: pass
    return pss / 1024.0, uss / 1024.0

TCK = os.sysconf("SC_CLK_TCK")
def cpu_s(pid):
    """CPU of the live tree plus what its reaped children used."""
    total = 0
    for p in tree(pid):
        try:
            with open("/proc/%d/stat" % p) as f: s = f.read()
        except OSError: continue
        v = s[s.rindex(")") + 2:].split()
        total += int(v[11]) + int(v[12]) + int(v[13]) + int(v[14])
    return total / TCK

def renderers(pid):
    """Renderers: started as such, or forked by the engine's zygote (they keep its command line)."""
    kids, cmd = children_map(), {}
    for p in tree(pid):
        try:
            with open("/proc/%d/cmdline" % p, "rb") as f: cmd[p] = f.read()
        except OSError: cmd[p] = b""
    n = 0
    for p, c in cmd.items():
        if b"--type=renderer" in c: n += 1
        elif b"--type=zygote" in c:
            n += sum(1 for k in kids.get(p, []) if b"--type=zygote" in cmd.get(k, b""))
    return n

def by_kind(pid):
    """CPU (s) and PSS (MB) of the tree by process kind: where the start-up goes."""
    kids, cmd, parent = children_map(), {}, {}
    for pp, ks in kids.items():
        for k in ks: parent[k] = pp
    out = {}
    for p in tree(pid):
        try:
            with open("/proc/%d/cmdline" % p, "rb") as f: c = f.read()
            with open("/proc/%d/stat" % p) as f: s = f.read()
        except OSError: continue
        kind = "main"
        if b"--type=" in c: kind = c.split(b"--type=", 1)[1].split(b"\0", 1)[0].decode()
        if b"--utility-sub-type=" in c: kind += "/" + c.split(b"--utility-sub-type=", 1)[1].split(b"\0", 1)[0].decode().split(".")[-1]
        if kind == "zygote" and b"--type=zygote" in cmd.get(parent.get(p), b""): kind = "renderer"
        cmd[p] = c
        v = s[s.rindex(")") + 2:].split()
        pss = 0
        try:
            with open("/proc/%d/smaps_rollup" % p) as f:
                for l in f:
                    if l.startswith("Pss:"): pss = int(l.split()[1])
        except OSError: pass
        cpu, mem = out.get(kind, (0.0, 0.0))
        out[kind] = (cpu + (int(v[11]) + int(v[12]) + int(v[13]) + int(v[14])) / TCK, mem + pss / 1024.0)
    return ", ".join("%s %.2f s %.0f MB" % (k, c, m) for k, (c, m) in sorted(out.items()))

def thread_ticks(pid):
    """CPU ticks of every thread of the tree, by (process kind, pid, thread name, tid)."""
    out = {}
    for p in tree(pid):
        try:
            with open("/proc/%d/cmdline" % p, "rb") as f: cmd = f.read()
            tids = os.listdir("/proc/%d/task" % p)
        except OSError: continue
        kind = "main"
        if b"--type=" in cmd: kind = cmd.split(b"--type=", 1)[1].split(b"\0", 1)[0].decode()
        for t in tids:
            try:
                with open("/proc/%d/task/%s/stat" % (p, t)) as f: st = f.read()
            except OSError: continue
            v = st[st.rindex(")") + 2:].split()
            out[(kind, p, st[st.index("(") + 1:st.rindex(")")], int(t))] = int(v[11]) + int(v[12])
    return out

def print_busy_threads(before, after, seconds):
    used = sorted(((after[k] - before.get(k, 0), k) for k in after), reverse=True)
    print("    threads that used CPU in %d s idle (s): " % seconds +
          ", ".join("%s/%s %.2f" % (k[0], k[2], d / TCK) for d, k in used[:12] if d > 0), flush=True)

def sleep_until(t):
    while time.monotonic() < t: time.sleep(min(0.05, max(0.0, t - time.monotonic())))

def base_env(home):
    env = dict(os.environ)
    for k in ("QUOVANT_RESOLVE", "QUOVANT_PROXY", "QUOVANT_DEMO_SITE", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY",
              "http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"):
        env.pop(k, None)
    env.update(DISPLAY=display, HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
               XDG_CACHE_HOME=home + "/.cache", XDG_RUNTIME_DIR=home + "/run",
               QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu")
    os.makedirs(home + "/run", mode=0o700, exist_ok=True)
    if os.getuid() == 0: env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    return env

ACCOUNT = "Bencher"
WINDOW = ("1200", "900")

def size_windows(pid, env):
    """Gives the program's visible windows the same size for both programs before the login:
    the engine's drawing (software GL under Xvfb) costs by area, so idle CPU compares only at
    one size. Answers the window ids."""
    wid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                         env=env, capture_output=True, text=True, timeout=20).stdout.split()
    for w in wid:
        subprocess.run(["xdotool", "windowsize", w] + list(WINDOW), env=env, capture_output=True, timeout=10)
    return wid

def start_perf(kind):
    """The perf command to start a program under (QV_BENCH_START_PERF=file prefix): the whole
    tree from its first instruction, by program name in `perf report --sort comm,dso`."""
    prefix = os.environ.get("QV_BENCH_START_PERF")
    if not prefix: return []
    return ["perf", "record", "-q", "-F", "499", "-g", "-o", "%s-%s.%d" % (prefix, kind, time.time_ns()), "--"]

def run_client(home, program=client):
    os.makedirs(home + "/inf", exist_ok=True)
    with open(home + "/inf/users.xml", "w") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<base><users active="0" Encoded="False">'
                '<user login="%s" password="secret"/></users><settings><main directEnter="1" windowX="0" '
                'windowY="0" windowWidth="1200" windowHeight="900"/></settings></base>' % ACCOUNT)
    env = base_env(home)
    env.update(QUOVANT_HOME=home, QUOVANT_PROXY="127.0.0.1:%d" % relay.port)
    # The password stays in the data file: with no desktop keyring on the display, every call to
    # the Secret Service would wait for its time-out, which a player's desktop answers at once.
    env["QUOVANT_SECRET_SERVICE"] = "0"
    t0 = time.monotonic()
    p = spawn(start_perf("client") + [program], env=env)
    def login():
        # The login action's shortcut, typed into the main window.
        wid = size_windows(p.pid, env)
        if not wid: return False
        # With no window manager the window takes keys once clicked: a click into the start page.
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid[-1]], env=env, capture_output=True,
                             text=True, timeout=10).stdout
        size = dict(l.split("=", 1) for l in geo.split() if "=" in l)
        x, y = int(size.get("WIDTH", "400")) // 2, int(size.get("HEIGHT", "300")) // 2
        subprocess.run(["xdotool", "mousemove", "--window", wid[-1], str(x), str(y), "click", "1"], env=env,
                       capture_output=True, timeout=10)
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "ctrl+e"], env=env, capture_output=True, timeout=10)
        return True
    # Under perf the window belongs to perf's child: no login, the start-up is what is recorded.
    return p, t0, (None if os.environ.get("QV_BENCH_START_PERF") else login)

def run_falkon(home):
    env = base_env(home)
    env["QTWEBENGINE_CHROMIUM_FLAGS"] += " --proxy-server=http://127.0.0.1:%d" % relay.port
    start = "http://capitalcity.arenagame.com/"
    t0 = time.monotonic()
    p = spawn([falkon, "--no-extensions", start], env=env)
    def login():
        size_windows(p.pid, env)
        # A second tab logs in and shows the frameset (handed to the running instance).
        r = subprocess.run([falkon, "--new-tab", "http://capitalcity.arenagame.com/enter.pl?login=%s&psw=secret" % ACCOUNT],
                           env=env, capture_output=True, timeout=20)
        return r.returncode == 0
    return p, t0, login

def run_bare(home):
    env = base_env(home)
    env["QTWEBENGINE_CHROMIUM_FLAGS"] += " --proxy-server=http://127.0.0.1:%d" % relay.port
    t0 = time.monotonic()
    p = spawn(start_perf("bare") + [bare, "http://capitalcity.arenagame.com/"], env=env)
    return p, t0, None  # one page and nothing else: no login

def measure(kind, index):
    home = os.path.join(work, "%s-%d" % (kind, index))
    os.makedirs(home)
    relay.reset()
    p, t0, login = (run_falkon(home) if kind == "falkon" else run_bare(home) if kind == "bare" else
                    run_client(home, baseline if kind == "baseline" else client))
    r = {}
    try:
        sleep_until(t0 + 10)
        (r["pss10"], r["uss10"]), r["cpu10"], r["renderers"] = memory_mb(p.pid), cpu_s(p.pid), renderers(p.pid)
        r["first"] = (relay.first - t0) if relay.first else float("nan")
        if os.environ.get("QV_BENCH_BREAKDOWN") == "1": print("    %s at 10 s: %s" % (kind, by_kind(p.pid)), flush=True)
        if os.environ.get("QV_BENCH_SMAPS"):
            for q in tree(p.pid):
                subprocess.run("cp /proc/%d/smaps %s/%s-%d-%d.smaps; tr '\\0' ' ' < /proc/%d/cmdline > %s/%s-%d-%d.cmd"
                               % (q, os.environ["QV_BENCH_SMAPS"], kind, index, q, q, os.environ["QV_BENCH_SMAPS"], kind, index, q),
                               shell=True, stderr=subprocess.DEVNULL)
        if login is None:
            # Start-up figures only.
            for k in ("pss_login", "uss_login", "idle30", "renderers_login"): r[k] = float("nan")
        else:
            login()
            sleep_until(time.monotonic() + 10)
            # Counted only when the login reached the site.
            r["pss_login"], r["uss_login"] = memory_mb(p.pid) if relay.login else (float("nan"), float("nan"))
            c0 = cpu_s(p.pid)
            threads0 = thread_ticks(p.pid) if os.environ.get("QV_BENCH_IDLE_THREADS") == "1" else None
            perf = None
            if kind == "client" and os.environ.get("QV_BENCH_IDLE_PERF"):
                perf = subprocess.Popen(["perf", "record", "-q", "-F", "499", "--call-graph", "dwarf,32768", "-o",
                                         os.environ["QV_BENCH_IDLE_PERF"], "-p", str(p.pid), "--", "sleep", "30"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(30)
            if perf: perf.wait(60)
            r["idle30"] = cpu_s(p.pid) - c0  # the game's frameset is live: its chat and online list poll
            if threads0 is not None: print_busy_threads(threads0, thread_ticks(p.pid), 30)
            r["renderers_login"] = renderers(p.pid)
    finally:
        stop(p)
    print("  %-8s round %d: first request %.2f s, PSS %.0f MB at 10 s, %.0f MB after login (USS %.0f, %.0f), "
          "CPU %.2f s in 10 s, %.2f s in 30 s idle, renderers %.0f (%.0f after login)" %
          (kind, index, r["first"], r["pss10"], r["pss_login"], r["uss10"], r["uss_login"], r["cpu10"], r["idle30"],
           r["renderers"], r["renderers_login"]), flush=True)
    return r

kinds = ["client"] + (["baseline"] if baseline else []) + (["falkon"] if falkon else []) + (["bare"] if bare else [])
results = {k: [] for k in kinds}
try:
    for i in range(1, rounds + 1):
        order = kinds if i % 2 else list(reversed(kinds))
        for k in order:
            results[k].append(measure(k, i))
finally:
    for p in reversed(procs): stop(p, 3)
    subprocess.run(["rm", "-rf", work])

rows = [("first", "process start -> first request to the site (s)", "%.2f"),
        ("pss10", "PSS of the process tree 10 s after start (MB)", "%.0f"),
        ("pss_login", "PSS after login, frameset shown (MB)", "%.0f"),
        ("uss10", "private memory (USS) of the tree at 10 s (MB)", "%.0f"),
        ("uss_login", "USS after login (MB)", "%.0f"),
        ("cpu10", "CPU in the first 10 s (s)", "%.2f"),
        ("idle30", "CPU in 30 s idle afterwards (s)", "%.2f"),
        ("renderers", "renderer processes at start", "%.0f"),
        ("renderers_login", "renderer processes after login", "%.0f")]
def cell(k, key, fmt):
    # A round that missed a figure (no request, or the login did not reach the site within its
    # wait) is left out and counted.
    v = [r[key] for r in results[k] if r[key] == r[key]]
    missed = len(results[k]) - len(v)
    if not v: return ("- (%d missed)" % missed if k != "bare" else "-"), 0
    text = (fmt + " (" + fmt + "-" + fmt + ")") % (statistics.median(v), min(v), max(v))
    return text + (" %d missed" % missed if missed else ""), statistics.median(v)
others = [k for k in ("baseline", "falkon", "bare") if k in kinds]
titles = {"baseline": "baseline", "falkon": "Falkon", "bare": "bare view"}
print()
print("%-50s %-30s" % ("median (range) of %d rounds" % rounds, "client") +
      "".join(" %-30s %-8s" % (titles[k], "ratio") for k in others))
for key, text, fmt in rows:
    c, cm = cell("client", key, fmt)
    line = "%-50s %-30s" % (text, c)
    for k in others:
        o, om = cell(k, key, fmt)
        line += " %-30s %-8s" % (o, ("%.2f" % (cm / om)) if om and cm else "-")
    print(line)
PY
