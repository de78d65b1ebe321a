#!/usr/bin/env bash
# Signs the demo site's update (as version 9.9.9.9, the version the demo's check offers) with the
# demo's own update key (demo/update-key) and gives the tampered copy the genuine signed
# description, so the client can be tried on both:
#   demo/site/home/data/zerizavidu.exe(.sig)           signed: verified, saved and started
#   demo/site/home/data/tampered/zerizavidu.exe(.sig)  changed after signing: refused
# Usage: demo/tools/sign_demo_update.sh [QVTOOL]   (default: build/release/src/app/qvtool)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
qvtool="${1:-$root/build/release/src/app/qvtool}"
data="$root/demo/site/home/data"
"$qvtool" sign-update --version 9.9.9.9 "$root/demo/update-key/demo-update.secret" "$data/zerizavidu.exe"
cp "$data/zerizavidu.exe.sig" "$data/tampered/zerizavidu.exe.sig"
