#!/usr/bin/env python3
"""Pilvikit suoraan next to the two four-in-a-row games Debian already ships.

    python3 bench/peers/compare.py --build <build dir>

<build dir> is a CMake build of this repository that holds pilvikit, fall_bench and
wintest_bench. The peers are GNOME's four-in-a-row and KDE's kfourinline; they are only
installed on the benchmarking machine, never shipped or linked:

    sudo apt-get install --no-install-recommends four-in-a-row kfourinline

A peer that is not installed is said so at the top and its column stays empty. With
PulseAudio installed (sudo apt-get install --no-install-recommends pulseaudio) the start-up
and idle figures are taken a second time with a sound server running (a null sink, which
consumes audio in real time as a sound card does): a desktop has one, and a program that keeps
an audio stream open is idle only in name. Without a sound server, on a machine with no sound
card (CI, a container), no program finds a sound device.

Everything runs on one private Xvfb (1024x768x24, display picked with -displayfd) with
openbox as window manager, one program after another, round-robin so that a change in the
machine's load spreads over all columns alike. Every program gets the same environment:

    PATH with /usr/games (kfourinline finds its AI engine through PATH), its own empty HOME,
    one XDG_RUNTIME_DIR, one private session bus (a dbus-daemon with no service files, so
    nothing is activated on anyone's behalf: no accessibility bus, no dconf, no kded),
    LANG=C.UTF-8, QT_QPA_PLATFORM=xcb, GSETTINGS_BACKEND=memory, NO_AT_BRIDGE=1.

What is measured, and how:

  start-up   From just before posix_spawn() (which returns once the new image is exec'd)
             until the window manager maps the frame of the program's first top-level
             window. The watcher is `xev -root -event substructure`: it blocks on the X
             connection and each event is time-stamped as its first line arrives, which
             gives well under 1 ms resolution and no polling. The window is tied to the
             program through _NET_WM_PID. One warm-up run per program is thrown away, so
             the figures are for a warm page cache. The program is killed after each run.
  memory     VmHWM and VmRSS from /proc/<pid>/status, 6 s after the window was mapped
             (median of 3 runs). Pilvikit closes its sound device after 5 s without a sound,
             as it does whenever the players pause, so its idle figures are taken after that.
  idle CPU   utime+stime of the whole process (all threads) from /proc/<pid>/stat over the
             next 10 s, in ms (10 ms steps); next to it the same from the threads'
             schedstat in ns, and the threads' context switches, which count wake-ups
             (median of 3 runs; the threads that woke are named below the table).
             Only the game process counts: helpers it starts (kfourinline's engine, say)
             are listed, not added.
  fall       <build>/fall_bench on the same display: time of a fall to level 0, three runs of
             50 falls; the run with the middle median is shown, the other medians beside it.
  win test   <build>/wintest_bench: cost of one win test.

The goals printed beside pilvikit's figures: start-up and memory below the lighter of the two
peers, no CPU at all while idle, a fall within 1.1 x its floor of 112 ms. The machine's load
average is printed first: start-up and the fall are timed in wall-clock time and move with it.
A whole run takes about 8 minutes. Nothing here asserts; it only prints.
"""

import argparse
import os
import queue
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PILVIKIT_TITLE = "Pilvikit suoraan"
FALL_FLOOR_MS = 112.0
FALL_GOAL_MS = 1.1 * FALL_FLOOR_MS
INSTALL_HINT = "sudo apt-get install --no-install-recommends four-in-a-row kfourinline"
GAME_DIRS = ["/usr/games", "/usr/local/games"]
CLK_TCK = os.sysconf("SC_CLK_TCK")


def say(*parts):
    print(*parts, flush=True)


# ---------------------------------------------------------------------------------------------
# The display


class MapWatcher:
    """Reads `xev -root -event substructure` and reports every top-level window the window
    manager makes visible, as (time, client window). A managed window is reparented into a
    frame and the frame is what gets mapped on the root, so frames are traced back to their
    clients; a window mapped straight on the root is reported as itself."""

    EVENT = re.compile(r"^(\w+) event, serial")

    def __init__(self, env):
        self.proc = subprocess.Popen(["xev", "-root", "-event", "substructure"], env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, bufsize=1)
        self.maps = queue.Queue()
        self.client_of_frame = {}
        self.override = set()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        lines, stamp = [], 0
        for line in self.proc.stdout:
            if not line.strip():
                if lines:
                    self._event(stamp, " ".join(lines))
                lines = []
                continue
            if not lines:
                stamp = time.monotonic_ns()
            lines.append(line.strip())

    def _event(self, stamp, text):
        kind = self.EVENT.match(text)
        if not kind:
            return
        kind = kind.group(1)
        if kind == "CreateNotify":
            m = re.search(r"parent (0x[0-9a-f]+), window (0x[0-9a-f]+).*override (YES|NO)", text)
            if m and m.group(3) == "YES":
                self.override.add(int(m.group(2), 16))
        elif kind == "ReparentNotify":
            m = re.search(r"event 0x[0-9a-f]+, window (0x[0-9a-f]+), parent (0x[0-9a-f]+)", text)
            if m:
                self.client_of_frame[int(m.group(2), 16)] = int(m.group(1), 16)
        elif kind == "MapNotify":
            m = re.search(r"event 0x[0-9a-f]+, window (0x[0-9a-f]+), override (YES|NO)", text)
            if m and m.group(2) == "NO":
                window = int(m.group(1), 16)
                if window not in self.override:
                    self.maps.put((stamp, self.client_of_frame.get(window, window)))

    def drain(self):
        while not self.maps.empty():
            self.maps.get_nowait()

    def stop(self):
        self.proc.kill()
        self.proc.wait()


def window_facts(env, window):
    """(_NET_WM_PID, title) of a client window, or (None, '') once it is gone."""
    out = subprocess.run(["xprop", "-id", hex(window), "_NET_WM_PID", "_NET_WM_NAME", "WM_NAME"],
                         env=env, capture_output=True, text=True).stdout
    pid = re.search(r"_NET_WM_PID\(CARDINAL\) = (\d+)", out)
    title = re.search(r'_NET_WM_NAME\([^)]*\) = "(.*)"', out) or re.search(r'WM_NAME\([^)]*\) = "(.*)"', out)
    return (int(pid.group(1)) if pid else None), (title.group(1) if title else "")


class Desktop:
    def __init__(self, work):
        self.work = work
        self.procs = []
        self.runtime = os.path.join(work, "run")
        os.mkdir(self.runtime, 0o700)

        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                      "-nolisten", "tcp", "-noreset"],
                                     pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(work, "xvfb.log"), "w"))
        os.close(write_end)
        self.procs.append(self.xvfb)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise SystemExit("Xvfb did not start; see " + os.path.join(work, "xvfb.log"))
                number += chunk
        self.display = ":" + number.decode().strip()

        base = {
            "PATH": "/usr/local/bin:/usr/bin:/bin:" + ":".join(GAME_DIRS),
            "DISPLAY": self.display,
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
        }
        self.dbus_address = self._start_bus(base)
        self.base_env = dict(base, DBUS_SESSION_BUS_ADDRESS=self.dbus_address)

        wm_home = os.path.join(work, "home-openbox")
        os.mkdir(wm_home)
        self.procs.append(subprocess.Popen(["openbox"], env=dict(self.base_env, HOME=wm_home),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        deadline = time.monotonic() + 15
        while "window id #" not in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                  env=self.base_env, capture_output=True, text=True).stdout:
            if time.monotonic() > deadline:
                raise SystemExit("openbox did not take over the display")
            time.sleep(0.05)
        # The pointer stays in a corner, away from every window, so that no hover effect runs.
        subprocess.run(["xdotool", "mousemove", "1023", "767"], env=self.base_env)
        self.watcher = MapWatcher(self.base_env)
        time.sleep(0.3)
        self.pulse = None

    def _start_bus(self, env):
        config = os.path.join(self.work, "session-bus.conf")
        with open(config, "w") as f:
            f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={self.runtime}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
        bus = subprocess.Popen(["dbus-daemon", "--config-file", config, "--nofork", "--print-address=1"],
                               env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.procs.append(bus)
        address = bus.stdout.readline().strip()
        if not address:
            raise SystemExit("the session bus did not start")
        return address

    def start_sound_server(self):
        """A PulseAudio with a null sink, which consumes audio in real time like a sound card."""
        home = os.path.join(self.work, "home-pulse")
        os.mkdir(home)
        env = dict(self.base_env, HOME=home)
        pulse = subprocess.Popen(["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
                                  "--load=module-native-protocol-unix", "--load=module-null-sink",
                                  "--load=module-always-sink"],
                                 env=env, stdout=subprocess.DEVNULL,
                                 stderr=open(os.path.join(self.work, "pulseaudio.log"), "w"))
        self.procs.append(pulse)
        socket = os.path.join(self.runtime, "pulse", "native")
        deadline = time.monotonic() + 10
        while not os.path.exists(socket):
            if time.monotonic() > deadline or pulse.poll() is not None:
                return False
            time.sleep(0.05)
        self.pulse = pulse
        return True

    def stop_sound_server(self):
        if self.pulse:
            self.pulse.terminate()
            self.pulse.wait()
            self.pulse = None
        shutil.rmtree(os.path.join(self.runtime, "pulse"), ignore_errors=True)

    def close(self):
        if getattr(self, "watcher", None):
            self.watcher.stop()
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()


# ---------------------------------------------------------------------------------------------
# One program


def process_cpu_ms(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / CLK_TCK


def threads_cpu_and_switches(pid):
    """(ns on a CPU, context switches) summed over the threads alive now, by thread name."""
    per_thread = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                ns = int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            switches = 0
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[-1])
        except OSError:
            continue
        per_thread[tid] = (name, ns, switches)
    return per_thread


def memory_kib(pid):
    facts = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmHWM", "VmRSS"):
                facts[key] = int(value.split()[0])
    return facts


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                text = f.read()
        except OSError:
            continue
        name = text[text.index("(") + 1:text.rindex(")")]
        ppid = int(text.rsplit(")", 1)[1].split()[1])
        children.setdefault(ppid, []).append((int(entry), name))
    found, todo = [], [pid]
    while todo:
        for child, name in children.get(todo.pop(), []):
            found.append(name)
            todo.append(child)
    return found


class Program:
    def __init__(self, name, path, desktop, work):
        self.name = name
        self.path = path
        self.desktop = desktop
        self.home = os.path.join(work, "home-" + name)
        os.mkdir(self.home)
        self.log = os.path.join(work, name + ".log")
        self.env = dict(desktop.base_env, HOME=self.home, QT_QPA_PLATFORM="xcb",
                        GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1")
        self.pid = None
        self.title = ""
        self.helpers = set()

    def start(self, timeout=30.0):
        """Starts the program and waits for its window; returns ms from spawn to mapped."""
        watcher = self.desktop.watcher
        watcher.drain()
        log = os.open(self.log, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)
        try:
            begin = time.monotonic_ns()
            self.pid = os.posix_spawn(self.path, [self.path], self.env, setpgroup=0,
                                      file_actions=[(os.POSIX_SPAWN_DUP2, log, 1),
                                                    (os.POSIX_SPAWN_DUP2, log, 2)])
        finally:
            os.close(log)
        deadline = time.monotonic() + timeout
        while True:
            try:
                stamp, window = watcher.maps.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                self.stop()
                raise RuntimeError(f"{self.name}: no window within {timeout:.0f} s; see {self.log}")
            if stamp < begin:
                continue
            pid, title = window_facts(self.env, window)
            if pid == self.pid:
                self.title = title
                return (stamp - begin) / 1e6

    def stop(self):
        if self.pid is None:
            return
        self.helpers.update(descendants(self.pid))
        try:
            os.killpg(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        self.pid = None


# ---------------------------------------------------------------------------------------------
# Measuring


def startup_runs(programs, runs):
    times = {p.name: [] for p in programs}
    for round_ in range(runs + 1):  # round 0 warms the page cache and the new HOMEs
        for p in programs:
            try:
                ms = p.start()
            finally:
                p.stop()
            if round_ > 0:
                times[p.name].append(ms)
            time.sleep(0.3)
    return times


def idle_runs(programs, runs, settle, idle, server=None):
    """`server` is a sound server whose own CPU over the same window is noted: work a program
    hands to it does not show in the program's figures."""
    results = {p.name: [] for p in programs}
    for _ in range(runs):
        for p in programs:
            try:
                p.start()
                time.sleep(settle)
                mem = memory_kib(p.pid)
                cpu0, threads0 = process_cpu_ms(p.pid), threads_cpu_and_switches(p.pid)
                server0 = process_cpu_ms(server.pid) if server else 0
                time.sleep(idle)
                cpu1, threads1 = process_cpu_ms(p.pid), threads_cpu_and_switches(p.pid)
                server1 = process_cpu_ms(server.pid) if server else 0
            finally:
                p.stop()
            busy = {}
            ns = switches = 0
            for tid, (name, ns1, sw1) in threads1.items():
                _, ns0, sw0 = threads0.get(tid, (name, 0, 0))
                ns += ns1 - ns0
                switches += sw1 - sw0
                if sw1 - sw0 or ns1 - ns0:
                    entry = busy.setdefault(name, [0, 0])
                    entry[0] += (ns1 - ns0) / 1e6
                    entry[1] += sw1 - sw0
            results[p.name].append({"hwm": mem.get("VmHWM", 0), "rss": mem.get("VmRSS", 0),
                                    "cpu": cpu1 - cpu0, "ns": ns, "switches": switches, "busy": busy,
                                    "server": server1 - server0})
            time.sleep(0.3)
    return results


def parse_fall(out):
    median = re.search(r"median\s+([\d.]+) ms", out)
    spread = re.search(r"10th\.\.90th\s+([\d.]+) \.\. ([\d.]+) ms", out)
    slowest = re.search(r"slowest\s+([\d.]+) ms", out)
    if not median:
        return None
    return {"median": float(median.group(1)), "spread": spread.groups() if spread else None,
            "slowest": float(slowest.group(1)) if slowest else None}


def run_bench(command, env, timeout):
    try:
        done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout)
    except (OSError, subprocess.TimeoutExpired) as error:
        return None, str(error)
    return done.stdout, done.stderr if done.returncode else ""


# ---------------------------------------------------------------------------------------------
# Printing


def fmt(value, digits=1):
    return "-" if value is None else f"{value:.{digits}f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="CMake build folder with pilvikit and the benches")
    parser.add_argument("--runs", type=int, default=10, help="start-up runs per program (default 10)")
    parser.add_argument("--idle-runs", type=int, default=3, help="memory and idle runs per program (default 3)")
    parser.add_argument("--settle", type=float, default=6.0,
                        help="seconds after mapping before memory and idle CPU (6)")
    parser.add_argument("--idle", type=float, default=10.0, help="seconds of idle CPU measured (10)")
    parser.add_argument("--falls", type=int, default=50, help="falls timed by one fall_bench run (50)")
    parser.add_argument("--fall-repeats", type=int, default=3,
                        help="fall_bench runs; the middle one by median is shown (3)")
    parser.add_argument("--no-sound-server", action="store_true",
                        help="skip the idle figures taken with PulseAudio running")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    pilvikit = os.path.join(build, "pilvikit")
    for needed in (pilvikit, os.path.join(build, "fall_bench"), os.path.join(build, "wintest_bench")):
        if not os.access(needed, os.X_OK):
            raise SystemExit(f"{needed} is missing: build the project first "
                             f"(cmake -S . -B {args.build} -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "
                             f"&& cmake --build {args.build})")
    for tool, package in (("Xvfb", "xvfb"), ("openbox", "openbox"), ("xev", "x11-utils"),
                          ("xprop", "x11-utils"), ("xdotool", "xdotool"), ("dbus-daemon", "dbus")):
        if not shutil.which(tool):
            raise SystemExit(f"{tool} is missing: sudo apt-get install --no-install-recommends {package}")

    search = os.environ.get("PATH", "") + ":" + ":".join(GAME_DIRS)
    names = ["pilvikit", "four-in-a-row", "kfourinline"]
    paths = {"pilvikit": pilvikit}
    missing = []
    for peer in names[1:]:
        found = shutil.which(peer, path=search)
        if found:
            paths[peer] = found
        else:
            missing.append(peer)

    work = tempfile.mkdtemp(prefix="pilvikit-peers-")
    os.chdir(work)
    desktop = None
    programs = []
    try:
        desktop = Desktop(work)
        programs = [Program(n, paths[n], desktop, work) for n in names if n in paths]

        say("Pilvikit suoraan against the four-in-a-row games of GNOME and KDE")
        say(f"  display {desktop.display} (Xvfb 1024x768x24, openbox), private session bus, work folder {work}")
        say(f"  load average at start: {' '.join(f'{x:.2f}' for x in os.getloadavg())} on {os.cpu_count()} CPUs")
        for p in programs:
            version = ""
            if p.name != "pilvikit":
                version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", p.name],
                                         capture_output=True, text=True).stdout.strip()
            say(f"  {p.name:14} {p.path}" + (f"  (Debian {version})" if version else ""))
        for peer in missing:
            say(f"  {peer:14} NOT INSTALLED: its column is skipped. Install the peers with: {INSTALL_HINT}")
        say("  start-up: spawn -> first top-level mapped by the WM, from X MapNotify events read by"
            " `xev -root -event substructure` (< 1 ms resolution, no polling)")
        say("")

        say(f"start-up: {args.runs} runs each after one warm-up, round-robin ...")
        startup = startup_runs(programs, args.runs)
        say(f"memory and idle CPU: {args.idle_runs} runs each, {args.settle:g} s + {args.idle:g} s ...")
        idle = idle_runs(programs, args.idle_runs, args.settle, args.idle)

        sound = sound_up = None
        sound_note = ""
        if args.no_sound_server:
            sound_note = "not taken (--no-sound-server)"
        elif not shutil.which("pulseaudio"):
            sound_note = ("not taken: PulseAudio is not installed "
                          "(sudo apt-get install --no-install-recommends pulseaudio)")
        elif not desktop.start_sound_server():
            sound_note = f"not taken: PulseAudio did not start (see {work}/pulseaudio.log)"
        else:
            say(f"again with PulseAudio (null sink) running: start-up {args.runs} runs, idle {args.idle_runs} runs ...")
            try:
                sound_up = startup_runs(programs, args.runs)
                sound = idle_runs(programs, args.idle_runs, args.settle, args.idle, desktop.pulse)
            finally:
                desktop.stop_sound_server()

        say(f"fall_bench {args.falls}, {args.fall_repeats} times ...")
        falls = []
        fall_err = ""
        for _ in range(args.fall_repeats):
            out, err = run_bench([os.path.join(build, "fall_bench"), str(args.falls)],
                                 dict(desktop.base_env, HOME=os.path.join(work, "home-pilvikit"),
                                      QT_QPA_PLATFORM="xcb"), 600)
            fall_err = fall_err or err
            fall = parse_fall(out or "")
            if fall:
                falls.append(fall)
        say("wintest_bench ...")
        win_out, win_err = run_bench([os.path.join(build, "wintest_bench")], desktop.base_env, 600)
        titles = {p.name: p.title for p in programs}
        helpers = {p.name: sorted(p.helpers) for p in programs}
    finally:
        if desktop:
            for p in programs:
                p.stop()
            desktop.close()

    # ---- the table
    def med(name, key, source):
        runs = source.get(name) if source else None
        return statistics.median(r[key] for r in runs) if runs else None

    cols = names
    have = {n: n in paths for n in cols}
    rows = []  # (label, {name: text}, goal text, verdict)

    def row(label, values, goal="", verdict=""):
        rows.append((label, {n: (values.get(n, "-") if have[n] else "not inst.") for n in cols}, goal, verdict))

    def verdict_below(value, peers_values):
        peers_values = [v for v in peers_values if v is not None]
        if value is None:
            return "n/a"
        if not peers_values:
            return "n/a (no peer)"
        return "met" if value < min(peers_values) else "NOT met"

    def startup_rows(times, suffix):
        up = {n: statistics.median(v) for n, v in times.items() if v}
        peers_up = {n: up[n] for n in cols[1:] if n in up}
        lighter = min(peers_up, key=peers_up.get) if peers_up else None
        row(f"start-up to mapped{suffix}, median ms", {n: fmt(up.get(n)) for n in cols},
            f"< {peers_up[lighter]:.1f} ({lighter})" if lighter else "< lighter peer",
            verdict_below(up.get("pilvikit"), peers_up.values()))
        row(f"  min .. max ms ({args.runs} runs)", {n: f"{min(v):.1f}..{max(v):.1f}" for n, v in times.items() if v})

    startup_rows(startup, "")
    if sound_up:
        startup_rows(sound_up, " + PulseAudio")

    hwm = {n: med(n, "hwm", idle) / 1024 for n in cols if have[n]}
    peers_hwm = {n: hwm[n] for n in cols[1:] if n in hwm}
    lighter = min(peers_hwm, key=peers_hwm.get) if peers_hwm else None
    row(f"VmHWM {args.settle:g} s after mapped, MiB", {n: fmt(v) for n, v in hwm.items()},
        f"< {peers_hwm[lighter]:.1f} ({lighter})" if lighter else "< lighter peer",
        verdict_below(hwm.get("pilvikit"), peers_hwm.values()))
    row("VmRSS then, MiB", {n: fmt(med(n, "rss", idle) / 1024) for n in cols if have[n]})

    def idle_rows(source, suffix):
        cpu = {n: med(n, "cpu", source) for n in cols if have[n]}
        worst = {n: max(r["cpu"] for r in source[n]) for n in cols if have[n]}
        row(f"idle CPU {args.idle:g} s{suffix}, ms (utime+stime)",
            {n: f"{fmt(cpu[n], 0)} (max {worst[n]:.0f})" for n in cpu}, "0",
            "met" if worst.get("pilvikit") == 0 else ("NOT met" if "pilvikit" in worst else "n/a"))
        row("  on CPU (schedstat), ms", {n: fmt(med(n, "ns", source) / 1e6, 2) for n in cols if have[n]})
        row("  context switches (wake-ups)", {n: fmt(med(n, "switches", source), 0) for n in cols if have[n]})
        if source is sound:
            row("  PulseAudio's own CPU meanwhile, ms", {n: fmt(med(n, "server", source), 0) for n in cols if have[n]})

    idle_rows(idle, "")
    if sound:
        idle_rows(sound, " + PulseAudio")

    # A fall is 28 timed waits, so it is the figure most exposed to the machine's load: of
    # several runs the middle one is shown, with the others beside it.
    falls.sort(key=lambda f: f["median"])
    fall = falls[len(falls) // 2] if falls else {}
    row(f"fall to level 0, median ms ({args.falls} falls)", {"pilvikit": fmt(fall.get("median"))},
        f"<= {FALL_GOAL_MS:.1f} (1.1 x {FALL_FLOOR_MS:.0f})",
        ("met" if fall["median"] <= FALL_GOAL_MS else "NOT met") if fall else "n/a (fall_bench failed)")
    if len(falls) > 1:
        row("  medians of all fall_bench runs", {"pilvikit": " ".join(f"{f['median']:.1f}" for f in falls)})
    if fall.get("spread"):
        row("  10th .. 90th, slowest ms",
            {"pilvikit": f"{fall['spread'][0]}..{fall['spread'][1]}, {fall['slowest']:.1f}"})
    win = re.search(r"([\d.]+) ns per call", win_out or "")
    row("win test, ns per call", {"pilvikit": win.group(1) if win else "-"})

    label_w = max(len(r[0]) for r in rows)
    col_w = {n: max(len(n), *(len(r[1][n]) for r in rows)) for n in cols}
    goal_w = max(len("goal (pilvikit)"), *(len(r[2]) for r in rows))
    say("")
    say(f"{'':{label_w}}  " + "  ".join(f"{n:>{col_w[n]}}" for n in cols) + f"  {'goal (pilvikit)':{goal_w}}  met?")
    for label, values, goal, verdict in rows:
        say(f"{label:{label_w}}  " + "  ".join(f"{values[n]:>{col_w[n]}}" for n in cols)
            + f"  {goal:{goal_w}}  {verdict}")
    say("")
    for n in cols:
        if have[n]:
            say(f"{n}: window \"{titles.get(n, '')}\"; helper processes (not counted): "
                + (", ".join(helpers[n]) if helpers[n] else "none"))
    for label, times in (("start-up runs, ms", startup), ("start-up runs + PulseAudio, ms", sound_up)):
        for n, v in (times or {}).items():
            say(f"{label:30} {n:14} " + " ".join(f"{x:.0f}" for x in v))
    if titles.get("pilvikit") and titles["pilvikit"] != PILVIKIT_TITLE:
        say(f"  note: pilvikit's first window was \"{titles['pilvikit']}\", not \"{PILVIKIT_TITLE}\"")
    for label, source in (("idle", idle), ("idle + PulseAudio", sound)):
        if not source:
            continue
        for n in cols:
            if not have[n]:
                continue
            busy = {}
            for r in source[n]:
                for thread, (ms, sw) in r["busy"].items():
                    entry = busy.setdefault(thread, [0.0, 0])
                    entry[0] += ms / len(source[n])
                    entry[1] += sw / len(source[n])
            top = sorted(busy.items(), key=lambda kv: (-kv[1][1], -kv[1][0]))[:4]
            say(f"{label:17} {n:14} threads that woke (ms on CPU, wake-ups per run): "
                + (", ".join(f"{t} {ms:.2f}/{sw:.0f}" for t, (ms, sw) in top) if top else "none"))
    if sound_note:
        say(f"idle + PulseAudio: {sound_note}")
    if missing:
        say(f"not measured, not installed: {', '.join(missing)}. Install: {INSTALL_HINT}")
    if fall_err:
        say(f"fall_bench: {fall_err.strip()}")
    if win_err:
        say(f"wintest_bench: {win_err.strip()}")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
