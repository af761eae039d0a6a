#!/usr/bin/env bash
# The stand-in killed with SIGKILL ten times while 32 clients change things (comments, purchases,
# check-ins), and started again on the same data folder each time: it must start every time, and
# nothing it acknowledged may be lost. The clients (bench_standin_load --root) note every change the
# stand-in answered as done; once the last run has ended, that journal is checked against the
# database (bench_standin_load --verify), and the coin ledger with it.
# Usage: bench/standin_kill.sh [build folder, default build/release] [kills, default 10]
# (the folder's kaxolin-standin and bench/bench_standin_load, as the release preset builds them)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/release}"
kills="${2:-10}"
standin="$build/kaxolin-standin"
load="$build/bench/bench_standin_load"
for program in "$standin" "$load"; do
    [[ -x "$program" ]] || { echo "standin_kill: $program is missing (cmake --build --preset release)" >&2; exit 2; }
done

work="$(mktemp -d)"
data="$work/data"
journal="$work/journal"
pid=""
cleanup() {
    if [[ -n "$pid" ]]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Starts the stand-in on the data folder and sets $pid and $root; fails when it does not say it
# listens within 30 seconds.
start() {
    local log="$work/standin.log"
    "$standin" --port 0 --data "$data" >"$log" 2>&1 &
    pid=$!
    root=""
    for _ in $(seq 300); do
        root="$(sed -n 's/^kaxolin-standin listening on \(http[^ ]*\)$/\1/p' "$log" | head -n 1)"
        [[ -n "$root" ]] && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "standin_kill: the stand-in did not start:" >&2
    cat "$log" >&2
    return 1
}

started=0
for round in $(seq "$kills"); do
    start
    started=$((started + 1))
    "$load" --root "$root" --journal "$journal" --clients 32 --seconds 6 >"$work/load-$round.log" 2>&1 &
    loader=$!
    # Killed at a moment of its own in each run, while the clients are busy.
    sleep "$(awk -v seed="$round$$" 'BEGIN { srand(seed); printf "%.2f", 1.5 + rand() * 3 }')"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    wait "$loader" || true
    acknowledged=$(grep -c . "$journal" || true)
    echo "run $round: killed; $(grep -m1 '^32 clients' "$work/load-$round.log" | cut -c1-60)...; $acknowledged lines in the journal"
done

# Once more after the last kill: it starts, and then the database is read with the stand-in ended.
start
started=$((started + 1))
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
echo "the stand-in started $started of $((kills + 1)) times on the same folder"
"$load" --verify "$journal" --data "$data"
