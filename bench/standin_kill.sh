#!/usr/bin/env bash
# The stand-in killed with SIGKILL ten times while 32 clients change things (comments, purchases,
# check-ins), and started again on the same data folder each time: it must start every time, and
# nothing it acknowledged may be lost. The clients (bench_standin_load --root) note every change the
# stand-in answered as done; once the last run has ended, that journal is checked against the
# database (bench_standin_load --verify), and the coin ledger with it.
# With --signal TERM the stand-in is stopped cleanly instead: each stop is timed from the signal to
# the process's end, which must come with status 0 within 2 s (goal: every change it made answered,
# nothing acknowledged lost, no stop longer than 2 s, also beside busy programs).
# Usage: bench/standin_kill.sh [build folder, default build/release] [runs, default 10]
#            [--signal KILL|TERM, default KILL] [--clients N, default 32] [--busy N, default 0]
# (the folder's kaxolin-standin and bench/bench_standin_load, as the release preset builds them;
# --busy is bench_standin_load's: N programs beside the stand-in keep a processor busy each)
# Measured 2026-12-18 (release preset, 8 cores shared with other engineers' builds), 20 TERM stops
# among 200 clients: median 0.09 s, largest 0.10 s (load 4-10); with --busy 6 median 0.08 s,
# largest 0.11 s (load 10). Every stop ended with 0, and nothing acknowledged was lost (about
# 300,000 changes checked a run). The clients pause 100 ms after a failed call; when they tried
# again at once, the same stops took a median of 1.27-1.52 s, largest 1.78-2.34 s (3 of 20 over
# 2 s with --busy 6, 10 of 20 beside other builds): the stand-in was then waiting for a processor,
# not working (all its threads use about 0.2 s of processor time in a stop of 3.8 s), while the
# clients spent some four processors on refused connections.
# Measured again 2026-12-18 once a stop waited for every change made and answered 503 to requests
# begun or unread at its end (load 1-6): 20 TERM stops among 200 clients, median 0.05 s, largest
# 0.07 s, every one with 0; 355,505 acknowledged changes checked, none missing.
set -euo pipefail
cd "$(dirname "$0")/.."

signal=KILL
clients=32
busy=0
positional=()
while (($#)); do
    case "$1" in
    --signal | --clients | --busy)
        (($# >= 2)) || { echo "standin_kill: $1 needs a value" >&2; exit 2; }
        case "$1" in
        --signal) signal="${2#SIG}" ;;
        --clients) clients="$2" ;;
        --busy) busy="$2" ;;
        esac
        shift 2
        ;;
    --signal=* | --clients=* | --busy=*)
        value="${1#*=}"
        case "$1" in
        --signal=*) signal="${value#SIG}" ;;
        --clients=*) clients="$value" ;;
        --busy=*) busy="$value" ;;
        esac
        shift
        ;;
    -*)
        echo "standin_kill: unknown option $1" >&2
        exit 2
        ;;
    *)
        positional+=("$1")
        shift
        ;;
    esac
done
[[ "$signal" == KILL || "$signal" == TERM ]] || { echo "standin_kill: --signal is KILL or TERM" >&2; exit 2; }
[[ "$clients" =~ ^[1-9][0-9]*$ ]] || { echo "standin_kill: --clients is a count" >&2; exit 2; }
[[ "$busy" =~ ^[0-9]+$ ]] || { echo "standin_kill: --busy is a count" >&2; exit 2; }
build="${positional[0]:-build/release}"
kills="${positional[1]:-10}"
# The longest a clean stop may take, in seconds.
stopGoal=2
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

loadOptions=()
((busy > 0)) && loadOptions+=(--busy "$busy")
started=0
times=()
failed=0
for round in $(seq "$kills"); do
    start
    started=$((started + 1))
    "$load" --root "$root" --journal "$journal" --clients "$clients" --seconds 6 "${loadOptions[@]}" >"$work/load-$round.log" 2>&1 &
    loader=$!
    # Killed (or stopped) at a moment of its own in each run, while the clients are busy.
    sleep "$(awk -v seed="$round$$" 'BEGIN { srand(seed); printf "%.2f", 1.5 + rand() * 3 }')"
    if [[ "$signal" == KILL ]]; then
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null || true
        pid=""
        wait "$loader" || true
        acknowledged=$(grep -c . "$journal" || true)
        echo "run $round: killed; $(grep -m1 "^$clients clients" "$work/load-$round.log" | cut -c1-60)...; $acknowledged lines in the journal"
        continue
    fi
    # A clean stop: timed from the signal to the process's end, which must say 0.
    signaled=$(date +%s.%N)
    kill -TERM "$pid"
    status=0
    wait "$pid" 2>/dev/null || status=$?
    ended=$(date +%s.%N)
    pid=""
    took=$(awk -v from="$signaled" -v to="$ended" 'BEGIN { printf "%.2f", to - from }')
    times+=("$took")
    if ((status != 0)) || awk -v took="$took" -v goal="$stopGoal" 'BEGIN { exit !(took > goal) }'; then
        failed=$((failed + 1))
    fi
    wait "$loader" || true
    acknowledged=$(grep -c . "$journal" || true)
    echo "run $round: stopped in $took s, status $status; $(grep -m1 "^$clients clients" "$work/load-$round.log" | cut -c1-60)...; $acknowledged lines in the journal"
done
if [[ "$signal" == TERM ]]; then
    printf '%s\n' "${times[@]}" | sort -n | awk -v goal="$stopGoal" '
        { t[NR] = $1; if ($1 > goal) over++ }
        END {
            median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
            printf "%d clean stops: median %.2f s, largest %.2f s, %d over %s s\n", NR, median, t[NR], over, goal
        }'
fi

# Once more after the last kill: it starts, and then the database is read with the stand-in ended.
start
started=$((started + 1))
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
echo "the stand-in started $started of $((kills + 1)) times on the same folder"
verified=0
"$load" --verify "$journal" --data "$data" || verified=$?
if ((failed > 0)); then
    echo "standin_kill: $failed of $kills clean stops took over $stopGoal s or did not end with status 0" >&2
    exit 1
fi
exit "$verified"
