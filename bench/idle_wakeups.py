#!/usr/bin/env python3
"""Counts how often the app's threads wake while it sits idle with the live tab shown.

Starts the local stand-in and the app (optimised build) on a virtual X display, waits for the
live tab to settle, then reads every thread's /proc/<pid>/task/<tid>/schedstat once a second: its
third number counts the times the thread was put on a processor, i.e. its wake-ups. Prints the
wake-ups a second of the whole app over the run, of the quiet seconds between the live update's
15-second ticks, and per thread. Rounds are interleaved with the baseline binaries when
--baseline DIR names another build's folder (its kaxolin and kaxolin-standin).

Usage (from the source folder, after `cmake --build --preset release`):
  xvfb-run -a bench/idle_wakeups.py [--seconds 60] [--rounds 3] [--baseline DIR]
"""
import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def tasks(pid):
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                runs = int(f.read().split()[2])
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue
        out[tid] = (name, runs)
    return out


def one_run(bindir, seconds, settle, standin_options):
    data = tempfile.mkdtemp(prefix="kaxolin-idle-")
    log = open(os.path.join(data, "standin.log"), "w+")
    standin = subprocess.Popen([os.path.join(bindir, "kaxolin-standin"), "--port", "0", "--data", data] + standin_options, stdout=log, stderr=subprocess.STDOUT)
    root = None
    for _ in range(300):
        log.seek(0)
        m = re.search(r"kaxolin-standin listening on (http\S+)", log.read())
        if m:
            root = m.group(1)
            break
        time.sleep(0.1)
    if not root:
        standin.kill()
        sys.exit("the stand-in did not start")
    env = dict(os.environ, KAXOLIN_API_ROOT=root)
    app = subprocess.Popen([os.path.join(bindir, "kaxolin"), "--size", "375x667"], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        time.sleep(settle)
        seconds_counts = []
        per_thread = {}
        before = tasks(app.pid)
        for _ in range(seconds):
            time.sleep(1)
            now = tasks(app.pid)
            total = 0
            for tid, (name, runs) in now.items():
                delta = runs - before.get(tid, (name, 0))[1]
                total += delta
                key = f"{name}:{tid}"
                per_thread[key] = per_thread.get(key, 0) + delta
            seconds_counts.append(total)
            before = now
    finally:
        app.send_signal(signal.SIGTERM)
        try:
            _, err = app.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            app.kill()
            _, err = app.communicate()
        standin.send_signal(signal.SIGTERM)
        standin.wait()
    # The seconds around a tick's burst (a second with more than five wake-ups) are not quiet.
    busy = set()
    for i, n in enumerate(seconds_counts):
        if n > 5:
            busy.update({i - 1, i, i + 1})
    quiet = [n for i, n in enumerate(seconds_counts) if i not in busy]
    return seconds_counts, quiet, per_thread, err


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--baseline")
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--settle", type=float, default=20)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--standin-option", action="append", default=[], help="options for the stand-in, split at blanks, e.g. \"--clock-factor 20\" for goals (and the goal sound) within the run")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("run it on a display: xvfb-run -a bench/idle_wakeups.py")
    builds = [("this build", args.build)] + ([("baseline", args.baseline)] if args.baseline else [])
    results = {name: [] for name, _ in builds}
    with open("/proc/loadavg") as f:
        print("load before:", " ".join(f.read().split()[:3]))
    for r in range(args.rounds):
        for name, bindir in (builds if r % 2 == 0 else list(reversed(builds))):
            counts, quiet, threads, err = one_run(bindir, args.seconds, args.settle, [word for option in args.standin_option for word in option.split()])
            whole = sum(counts) / len(counts)
            calm = sum(quiet) / len(quiet) if quiet else float("nan")
            results[name].append((whole, calm))
            top = ", ".join(f"{t} {n / len(counts):.2f}" for t, n in sorted(threads.items(), key=lambda kv: -kv[1])[:8])
            print(f"round {r + 1}, {name}: {whole:.2f} wake-ups/s over {len(counts)} s, {calm:.2f}/s in the {len(quiet)} quiet seconds; by thread (name:id): {top}")
            noise = [line for line in err.splitlines() if "ALSA" in line or "alsa" in line]
            if noise:
                print(f"  console: {len(noise)} lines from the sound system, e.g. {noise[0]}")
    with open("/proc/loadavg") as f:
        print("load after:", " ".join(f.read().split()[:3]))
    for name, values in results.items():
        whole = [w for w, _ in values]
        calm = [c for _, c in values]
        print(f"{name}: whole run {statistics.median(whole):.2f}/s [{min(whole):.2f}-{max(whole):.2f}], between ticks {statistics.median(calm):.2f}/s [{min(calm):.2f}-{max(calm):.2f}] (goal: at most 2 a second)")


if __name__ == "__main__":
    main()
