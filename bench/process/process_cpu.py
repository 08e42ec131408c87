#!/usr/bin/env python3
"""What the whole viewer process costs per tick in Auto, as a user's machine pays it.

Starts the real viewer on its own Xvfb display (with the end-to-end tests' session:
openbox, a known root colour, globe.avi beside the program), clicks "Auto", and reads
the process's user + system time from /proc/PID/stat across a fixed number of ticks
(TICKS x 40 ms of wall time: the tick timer fires every 40 ms, and a viewer that
spends far less than that per tick never falls behind it). The X server's own time is
printed beside it; it is not the viewer's.

    taskset -c 6,7 bench/process/process_cpu.py --zembrik build/release/platform/qt/zembrik \\
        --clip build/release/globe.avi --display 685 [--ticks 250] [--frame-bench \\
        build/release/bench/render/render_frame_bench]

With --frame-bench the frame's own cost for the same views (the Auto sweep of the
frame benchmark: the views of the first 250 Auto ticks) is measured in the same run
and the ratio process CPU per tick / paint_frame is printed. With --still the sheet
stays in its start-up view (cursor ticks, only the video playing). With --wine PREFIX
the program is the Windows zembrik.exe under Wine; the Wine server's time is printed
too (it carries every window message), and Wine's timers may run a little slow, so the
tick count there is approximate.
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "e2e"))
import zembrik_e2e  # noqa: E402  (the session: Xvfb, window manager, viewer, panel)

TICK_MS = 40
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User + system time of a process (all its threads), in seconds."""
    with open("/proc/%d/stat" % pid) as f:
        # The command name may hold spaces; the fields after its closing bracket do not.
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def session_process(name, marker):
    """The pid of the process whose short name begins with `name` (Wine's server is
    "wineserver32" or "wineserver64") and whose environment holds
    `marker` (the session's display or Wine prefix: other sessions run the same
    programs), or None."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % entry) as f:
                if not f.read().startswith(name):
                    continue
            with open("/proc/%s/environ" % entry, "rb") as f:
                if marker.encode() in f.read().split(b"\0"):
                    return int(entry)
        except OSError:
            continue
    return None


def auto_sweep_frame_us(frame_bench):
    """The frame benchmark's mean frame of the Auto sweep, in microseconds of CPU time
    (the benchmark's CPU time per iteration, shared out as its two sides' wall times
    are), so that it compares with the process's CPU time on a loaded machine: the least
    of five repetitions."""
    out = subprocess.run([frame_bench, "--benchmark_filter=BM_auto_sweep_vs_upright_flat",
                          "--benchmark_repetitions=5"],
                         capture_output=True, text=True, check=True).stdout
    figures = []
    for line in out.splitlines():
        m = re.search(r"/manual_time\s+[0-9.]+ ns\s+([0-9.]+) ns\s.*other_us=([0-9.]+)(k?)"
                      r" ours_us=([0-9.]+)(k?)", line)
        if m is None:
            continue
        other = float(m.group(2)) * (1000 if m.group(3) else 1)
        ours = float(m.group(4)) * (1000 if m.group(5) else 1)
        figures.append(float(m.group(1)) / 1000 * ours / (ours + other))
    if not figures:
        raise zembrik_e2e.Failure("no Auto sweep figure in the frame benchmark's output")
    return min(figures)


def measure(args):
    with zembrik_e2e.Session(args, 1024, 768) as s:
        s.locate_client_area(s.first)
        s.mouse(*s.client_point(70, 78))  # the "Auto" button (left alone with --still)
        viewer = s.viewer.pid
        if s.wine:
            # The wine launcher hands the program to a process of its own.
            prefix = "WINEPREFIX=" + args.wine
            viewer = s.wait_until("the Windows program",
                                  lambda: session_process("zembrik.exe", prefix))
        watched = {"viewer": viewer, "X server": s.procs[0].pid}
        if s.wine:
            watched["wine server"] = s.wait_until(
                "the wine server", lambda: session_process("wineserver", prefix))
        if not args.still:
            s.click()
        before = {k: cpu_seconds(p) for k, p in watched.items()}
        start = time.monotonic()
        time.sleep(args.ticks * TICK_MS / 1000)
        elapsed = time.monotonic() - start
        after = {k: cpu_seconds(p) for k, p in watched.items()}
        zembrik_e2e.check(s.viewer.poll() is None, "the viewer ended during the measurement")
    ticks = elapsed * 1000 / TICK_MS
    per_tick = {k: (after[k] - before[k]) / ticks * 1e3 for k in watched}
    return ticks, per_tick


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--zembrik", required=True)
    parser.add_argument("--clip", required=True)
    parser.add_argument("--display", type=int, required=True)
    parser.add_argument("--ticks", type=int, default=250)
    parser.add_argument("--out", default=None, help="screenshots and logs (default: a temp folder)")
    parser.add_argument("--wine", metavar="PREFIX")
    parser.add_argument("--frame-bench")
    parser.add_argument("--still", action="store_true",
                        help="no Auto: the start-up view stands still, only the video plays")
    args = parser.parse_args()
    args.zembrik, args.clip = os.path.abspath(args.zembrik), os.path.abspath(args.clip)
    if args.wine is not None:
        args.wine = os.path.abspath(args.wine)
    if args.out is None:
        args.out = os.path.join("/tmp", "zembrik-process-cpu-%d" % args.display)
    try:
        ticks, per_tick = measure(args)
    except zembrik_e2e.Failure as failure:
        print("process_cpu: %s" % failure, file=sys.stderr)
        return 1
    print("ticks %.0f" % ticks)
    for name, ms in per_tick.items():
        print("%s CPU per tick: %.3f ms" % (name, ms))
    if args.frame_bench:
        frame_us = auto_sweep_frame_us(args.frame_bench)
        print("paint_frame, Auto sweep mean: %.3f ms" % (frame_us / 1000))
        print("viewer CPU per tick / paint_frame: %.2f" % (per_tick["viewer"] * 1000 / frame_us))
    return 0


if __name__ == "__main__":
    sys.exit(main())
