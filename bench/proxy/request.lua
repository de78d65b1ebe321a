-- wrk script of bench/proxy/run.sh: the address (absolute when going through a proxy) and the
-- Host field come from the environment; the result is one machine-readable line.
wrk.path = os.getenv("QV_URL")
wrk.headers["Host"] = os.getenv("QV_HOST")

done = function(summary, latency, requests)
  local e = summary.errors
  local bad = e.connect + e.read + e.write + e.status + e.timeout
  io.write(string.format("RESULT %.1f %.1f %.1f %d %d\n", latency:percentile(50), latency:percentile(99),
                         summary.requests / (summary.duration / 1e6), summary.requests, bad))
end
