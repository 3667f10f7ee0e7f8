"""Drives the real game on a private X server with a real window manager.

Everything here is Python's standard library plus the X tools a desktop has: Xvfb, openbox,
xdotool, xwininfo, xprop, ImageMagick's import and convert, and fontconfig's fc-list. Each test
run gets its own display, chosen free under a lock, so runs can go side by side.

Coordinates: "client" means the game's client area, below the menu bar, as the game lays its
controls out; screen positions are computed from where the window really is at that moment,
because the game moves itself after every drop.
"""

import contextlib
import errno
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TOOLS = ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import", "convert", "fc-list")

SCREEN_W, SCREEN_H = 1024, 768
CLIENT_W, CLIENT_H = 500, 403
TITLE = "Pilvikit suoraan"

# The board picture box sits at client (16, 24) with a 2-pixel sunken edge; cells are 48 px,
# column 0 at the left, level 0 at the bottom.
BOARD_SURFACE = (18, 26)
CELL = 48
COLUMNS = LEVELS = 7

# The seven drop buttons: 41 x 17 at client (24 + 48 i, 0).
BUTTON_Y, BUTTON_W, BUTTON_H = 0, 41, 17


def fixture_game(name):
    """A game from the tests' shared fixtures (tests/fixtures/games.h), as a list of columns."""
    text = (Path(__file__).resolve().parent.parent / "fixtures" / "games.h").read_text()
    match = re.search(name + r'\s*=\s*columns<[^>]*>\("(\d+)"\)', text)
    if not match:
        raise Failure(f"no game {name} in the tests' fixtures")
    return [int(c) for c in match.group(1)]


def button_x(i):
    return 24 + 48 * i


# Where the legend shows each picture (the inside of its picture box).
LEGEND = {"ptuhju": (426, 170), "pvemmu": (426, 2), "tyhja": (426, 338)}

# Who plays which piece: the first player (1) is green Tuhju, the second (2) yellow VemMu.
PIECE = {0: "tyhja", 1: "ptuhju", 2: "pvemmu"}


class Failure(AssertionError):
    pass


# --- pictures ---------------------------------------------------------------------------


class Image:
    """An RGB picture, three bytes a pixel, rows top to bottom."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.data[at:at + 3])

    def crop(self, x, y, w, h):
        if x < 0 or y < 0 or x + w > self.width or y + h > self.height:
            raise Failure(f"area {w}x{h}+{x}+{y} is outside the {self.width}x{self.height} picture")
        stride = self.width * 3
        return Image(w, h, b"".join(self.data[(y + r) * stride + x * 3:(y + r) * stride + (x + w) * 3]
                                    for r in range(h)))

    def differing_pixels(self, other):
        if (self.width, self.height) != (other.width, other.height):
            return self.width * self.height
        if self.data == other.data:
            return 0
        a, b = self.data, other.data
        return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])

    def first_difference(self, other):
        for y in range(self.height):
            for x in range(self.width):
                if self.pixel(x, y) != other.pixel(x, y):
                    return (x, y), self.pixel(x, y), other.pixel(x, y)
        return None


def parse_ppm(raw):
    """A binary PPM (P6, 8 bits a sample) as ImageMagick writes it."""
    fields, at = [], 0
    while len(fields) < 4:
        while raw[at:at + 1].isspace():
            at += 1
        if raw[at:at + 1] == b"#":
            at = raw.index(b"\n", at) + 1
            continue
        end = at
        while end < len(raw) and not raw[end:end + 1].isspace():
            end += 1
        fields.append(raw[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise Failure(f"not an 8-bit P6 picture: {fields!r}")
    width, height = int(fields[1]), int(fields[2])
    data = raw[at + 1:at + 1 + width * height * 3]
    if len(data) != width * height * 3:
        raise Failure("the PPM is cut short")
    return Image(width, height, data)


def load_picture(path):
    out = subprocess.run(["convert", str(path), "ppm:-"], capture_output=True, check=True).stdout
    return parse_ppm(out)


def save_png(image, path):
    header = b"P6\n%d %d\n255\n" % (image.width, image.height)
    subprocess.run(["convert", "ppm:-", str(path)], input=header + image.data, check=True)


def load_references(build_dir):
    folder = Path(build_dir) / "assets" / "pictures"
    pictures = {name: load_picture(folder / f"{name}.bmp") for name in ("tyhja", "ptuhju", "pvemmu")}
    for name, picture in pictures.items():
        if (picture.width, picture.height) != (CELL, CELL):
            raise Failure(f"{name}.bmp is {picture.width}x{picture.height}, not {CELL}x{CELL}")
    # The client background; a hidden drop button shows it.
    pictures["tausta"] = load_picture(folder / "tausta.bmp")
    return pictures


# --- what a screenshot shows -----------------------------------------------------------


class Shot:
    """One screenshot of the whole screen, with where the game's client area was."""

    def __init__(self, image, origin, artifacts):
        self.image, self.origin, self._artifacts = image, origin, artifacts
        self._path = None

    def client(self, x, y, w, h):
        return self.image.crop(self.origin[0] + x, self.origin[1] + y, w, h)

    def cell(self, column, level):
        sx, sy = BOARD_SURFACE
        return self.client(sx + CELL * column, sy + CELL * (LEVELS - 1 - level), CELL, CELL)

    def save(self, name="shot"):
        """Writes the screenshot as a PNG for a person to look at; returns the path."""
        if self._path is None:
            self._path = self._artifacts.unique(name, ".png")
            save_png(self.image, self._path)
        return self._path


def board_seen(shot, refs):
    """The board as 7 levels of 7 names (level 0 first); '?' where a cell is none of the pictures."""
    names = ("tyhja", "ptuhju", "pvemmu")
    seen = []
    for level in range(LEVELS):
        row = []
        for column in range(COLUMNS):
            cell = shot.cell(column, level)
            row.append(next((n for n in names if refs[n].data == cell.data), "?"))
        seen.append(row)
    return seen


def board_text(board):
    letters = {"tyhja": ".", "ptuhju": "T", "pvemmu": "V", "?": "?"}
    return "\n".join(f"  level {level}: " + "".join(letters[n] for n in board[level])
                     for level in reversed(range(LEVELS)))


def buttons_shown(shot, refs):
    """For each drop button, whether it is drawn (its area is not just the background)."""
    back = refs["tausta"]
    return [shot.client(button_x(i), BUTTON_Y, BUTTON_W, BUTTON_H).data
            != back.crop(button_x(i), BUTTON_Y, BUTTON_W, BUTTON_H).data for i in range(COLUMNS)]


class Board:
    """The board as the rules should leave it, for telling what the screen must show."""

    def __init__(self):
        self.cells = [[0] * COLUMNS for _ in range(LEVELS)]
        self.mover = 1

    def drop(self, column):
        level = next(l for l in range(LEVELS) if self.cells[l][column] == 0)
        self.cells[level][column] = self.mover
        self.mover = 3 - self.mover
        return level

    def pictures(self):
        return [[PIECE[v] for v in row] for row in self.cells]


# --- the desktop -------------------------------------------------------------------------


class Artifacts:
    """A folder for screenshots that outlives the run, so a failure can be looked at."""

    def __init__(self, test_name):
        root = Path(os.environ.get("PILVIKIT_E2E_ARTIFACTS", tempfile.gettempdir()))
        root.mkdir(parents=True, exist_ok=True)
        self.folder = Path(tempfile.mkdtemp(prefix=f"pilvikit-e2e-{test_name}-", dir=root))
        self._count = 0

    def unique(self, name, suffix):
        self._count += 1
        return self.folder / f"{self._count:02d}-{name}{suffix}"


def wait_for(what, probe, timeout=15.0, interval=0.02):
    """Calls probe until it returns something true, and returns that. The limits are generous:
    they cost nothing when things go right, and a busy machine is slow without the game being
    wrong."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


X_SOCKETS = Path("/tmp/.X11-unix")


def end_group(group):
    """Ends what is left of a process group whose leader has ended."""
    def gone():
        try:
            os.killpg(group, 0)
            return False
        except ProcessLookupError:
            return True

    for number in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(group, number)
            wait_for("a process group to end", gone, timeout=3)
            return
        except ProcessLookupError:
            return
        except Failure:
            continue


# The lock's name is an abstract socket's: one for all who share this machine's network, also
# test runs in another root (a chroot, a container) whose /tmp these tests don't see, and the
# kernel frees it when its holder ends, however it ends.
DISPLAY_LOCK = "\0pilvikit-e2e-x-server-start"


@contextlib.contextmanager
def display_lock(timeout=300):
    """Held while a test's X server starts, until it listens: one server starts at a time, so a
    number seen free here is still free when the server takes it."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as lock:
        deadline = time.monotonic() + timeout
        while True:
            try:
                lock.bind(DISPLAY_LOCK)
                break
            except OSError as e:
                if e.errno != errno.EADDRINUSE:
                    raise
                if time.monotonic() > deadline:
                    raise Failure(f"waited {timeout} s for other tests' X servers to start") from None
                time.sleep(0.01)
        yield


def free_display(skip=(), first=100):
    """A display number no server holds: no lock file, no socket file, and no abstract socket,
    which another root's server (a chroot, a container) sharing this network holds unseen
    in /tmp."""
    try:
        listening = Path("/proc/net/unix").read_text()
    except OSError:
        listening = ""
    held = set(int(n) for n in re.findall(r"@/tmp/\.X11-unix/X(\d+)", listening))
    for number in range(first, first + 10000):
        if (number in held or number in skip or Path(f"/tmp/.X{number}-lock").exists()
                or (X_SOCKETS / f"X{number}").exists()):
            continue
        return number
    raise Failure("no free X display number")


def read_line(fd, timeout, what):
    """One newline-ended line from a pipe, without the newline; None when the writer ended
    before writing one."""
    text = b""
    deadline = time.monotonic() + timeout
    while not text.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        chunk = os.read(fd, 64)
        if not chunk:
            return None
        text += chunk
    return text.decode().strip()


class Desktop:
    """Xvfb on a display of its own, openbox on it, and helpers to look and click."""

    def __init__(self, test_name, screen=(SCREEN_W, SCREEN_H)):
        self.artifacts = Artifacts(test_name)
        self.screen = screen
        self._procs = []
        self._home = Path(tempfile.mkdtemp(prefix="pilvikit-e2e-home-"))
        # The programs' own output is kept with the screenshots, so that a failed run can
        # say what the server, the window manager and the game said.
        self.logs = self.artifacts.folder
        self.display = None
        self._env = None

    # Start and stop --------------------------------------------------------------------

    def __enter__(self):
        try:
            self._start_server()
            self._start_window_manager()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _spawn(self, args, group=False, **kw):
        """Starts a program; one that leads a `group` of its own takes what it started with it
        when it ends."""
        proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, start_new_session=group, **kw)
        proc.group = group
        self._procs.append(proc)
        return proc

    def _start_server(self):
        with display_lock():
            self.display = self._start_xvfb()

    def _start_xvfb(self):
        """Xvfb on a display number chosen here, never one it probes for itself: a server that
        probes tries the sockets of one display after another, those other tests' servers hold
        among them; this one only ever touches its own. Only when a server outside these tests
        takes the chosen number first is the next one tried, and the log says so."""
        width, height = self.screen
        taken = set()
        for attempt in range(5):
            number = free_display(taken)
            log = self.logs / f"xvfb-{number}.log"
            read_end, write_end = os.pipe()
            try:
                # -noreset: by default an X server starts afresh whenever its last client leaves,
                # and drops a client whose connection it was setting up just then. Until the window
                # manager holds its connection, each look at the root (xprop) is such a last
                # client, and the window manager's own connection could be dropped at its start.
                server = self._spawn(["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0",
                                      f"{width}x{height}x24", "-nolisten", "tcp", "-noreset"],
                                     pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(log, "wb"))
                os.close(write_end)
                write_end = None
                said = read_line(read_end, 30, "Xvfb to take its display")
            finally:
                os.close(read_end)
                if write_end is not None:
                    os.close(write_end)
            if said is not None:
                if said != str(number):
                    raise Failure(f"Xvfb was to take display :{number}, it says it took :{said}")
                return f":{number}"
            server.wait()
            taken.add(number)
            self.note(f"Xvfb could not take display :{number} (status {server.returncode}), taken by a "
                      f"server outside these tests; trying another (try {attempt + 2})")
        raise Failure("Xvfb could not take a display in five tries")

    def note(self, text):
        """A line for whoever reads the test's output: start-up that did not go straight."""
        print(f"note: {text}", file=sys.stderr, flush=True)
        with open(self.logs / "harness.log", "a") as log:
            log.write(text + "\n")

    def env(self):
        if self._env is None:
            self._env = self._make_env()
        return self._env

    def _make_env(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "XDG_", "WAYLAND_", "SESSION_MANAGER", "DBUS_SESSION"))}
        runtime = self._home / "runtime"
        runtime.mkdir(mode=0o700, exist_ok=True)
        env.pop("DISPLAY", None)
        if self.display:
            env["DISPLAY"] = self.display
        env.update({
            "XDG_RUNTIME_DIR": str(runtime),
            # A private configuration: no one's own openbox or Qt settings change what is seen.
            "XDG_CONFIG_HOME": str(self._home / "config"),
            "XDG_CACHE_HOME": str(self._home / "cache"),
            "XDG_DATA_HOME": str(self._home / "data"),
            "SDL_AUDIODRIVER": "dummy",
            # Qt's own buttons and titles in English, whatever the machine's language.
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "LANGUAGE": "",
        })
        return env

    def _start_window_manager(self):
        # Openbox says why it could not start on stdout.
        log = open(self.logs / "openbox.log", "wb")
        openbox = self._spawn(["openbox", "--sm-disable"], env=self.env(), stdout=log, stderr=log)

        self._wait_managed_by(openbox, "openbox")

    def _wait_managed_by(self, manager, name):
        """A window manager is ready when the root names a check window that names itself back:
        it has taken over the screen and will frame what maps from now on. A cold first start
        (font caches built anew after an install) can take many seconds; the limit is only
        there so that a window manager that never comes up ends the test."""
        def managing():
            if manager.poll() is not None:
                raise Failure(f"{name} ended with status {manager.returncode} before managing the screen")
            check = self._window_property("-root", "_NET_SUPPORTING_WM_CHECK")
            return check is not None and self._window_property(check, "_NET_SUPPORTING_WM_CHECK") == check

        wait_for(f"{name} to manage the screen", managing, timeout=120, interval=0.05)

    def _window_property(self, window, name):
        """The window id a WINDOW-typed property holds, or None."""
        target = ["-root"] if window == "-root" else ["-id", window]
        out = self.run(["xprop", *target, name], check=False)
        match = re.search(r"window id # (0x[0-9a-f]+)", out)
        return match.group(1) if match else None

    def log_tails(self, lines=15):
        """The last lines of every program's output, for a failure report."""
        parts = []
        for log in sorted(self.logs.glob("*.log")):
            text = log.read_text(errors="replace").rstrip()
            tail = "\n".join("    " + line for line in text.splitlines()[-lines:]) if text else "    (nothing)"
            parts.append(f"  {log.name}:\n{tail}")
        return "\n".join(parts)

    def close(self):
        for proc in reversed(self._procs):
            if proc.poll() is None:
                proc.terminate()
        for proc in reversed(self._procs):
            try:
                proc.wait(timeout=3)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
            if proc.group:
                end_group(proc.pid)
        self._procs.clear()
        shutil.rmtree(self._home, ignore_errors=True)

    # Tools -------------------------------------------------------------------------------

    def run(self, args, check=True, timeout=10):
        done = subprocess.run(args, env=self.env(), capture_output=True, text=True, timeout=timeout)
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(args)} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def screenshot(self):
        raw = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"], env=self.env(),
                             capture_output=True, check=True, timeout=10).stdout
        return parse_ppm(raw)

    def click(self, x, y):
        # No --sync: it waits for the pointer to move, forever when it is already there (two
        # drops into one column). The server takes the move and the click in order anyway.
        # --delay 0: by default xdotool idles 100 ms after the click before it returns.
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "--delay", "0", "1"])

    def key(self, *keys):
        self.run(["xdotool", "key", *keys])

    def find_windows(self, title_regex):
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", title_regex], check=False)
        return [int(w) for w in out.split()]

    def start_game(self, binary, refs, env=None):
        """Starts the game; `env` adds to or overrides the desktop's environment for it."""
        return Game(self, binary, refs, env)


# --- the game ----------------------------------------------------------------------------


class Geometry:
    """Where the game's window is: its own X window (menu bar included) and its frame, in the
    screen's own pixels. At a scale factor (QT_SCALE_FACTOR) the game's layout pixels are
    `scale` screen pixels each."""

    def __init__(self, x, y, width, height, extents, scale=1):
        self.x, self.y, self.width, self.height = x, y, width, height
        self.left, self.right, self.top, self.bottom = extents
        self.scale = scale

    @property
    def menu_height(self):
        return self.height - round(CLIENT_H * self.scale)

    @property
    def client_origin(self):
        return self.x, self.y + self.menu_height

    @property
    def outer(self):
        return (self.x - self.left, self.y - self.top,
                self.width + self.left + self.right, self.height + self.top + self.bottom)

    def __eq__(self, other):
        return isinstance(other, Geometry) and vars(self) == vars(other)

    def __repr__(self):
        return (f"window {self.width}x{self.height}+{self.x}+{self.y}, "
                f"frame extents l{self.left} r{self.right} t{self.top} b{self.bottom}"
                + (f", scale {self.scale}" if self.scale != 1 else ""))


def centring_miss(geometry, screen, scale=1):
    """How far the frame's top-left corner is from the exact centre of `screen`, across and
    down, in screen pixels, and an error text when that is more than the scale allows, or None.
    At scale 1 every pixel can be reached, and the half pixel of an odd difference is dropped,
    as the twips drop it. At a scale factor a window can only be put on the screen pixels its
    layout pixels reach (every other one at 2), so one pixel off is as near as it gets."""
    left, top, width, height = geometry.outer
    exact = ((screen[0] - width) / 2, (screen[1] - height) / 2)
    miss = (left - exact[0], top - exact[1])
    want = ((screen[0] - width) // 2, (screen[1] - height) // 2) if scale == 1 else None
    if (want and (left, top) != want) or any(abs(m) > 1 for m in miss):
        return miss, f"the frame is at ({left}, {top}), the exact centre at {exact}: {geometry!r}"
    return miss, None


class Game:
    def __init__(self, desktop, binary, refs, env=None):
        self.desktop = desktop
        self.refs = refs
        self.log = desktop.artifacts.unique("game", ".log")
        env = {**desktop.env(), **(env or {})}
        self.scale = float(env.get("QT_SCALE_FACTOR", 1))
        self.proc = desktop._spawn([str(binary)], env=env,
                                   stdout=open(self.log, "wb"), stderr=subprocess.STDOUT)

        # Looked for here rather than with xdotool's --sync, which ends with an X error when a
        # window it walks past goes away meanwhile (a game of the same test closing). The limit
        # is generous: a busy machine is slow to start a program, and that is no fault of it.
        def shown():
            self.check_running("before its window showed")
            return desktop.find_windows(f"^{TITLE}$")

        try:
            ids = wait_for("the game's window to show", shown, timeout=60, interval=0.05)
        except Failure as e:
            raise Failure(f"{e}; its output: {self.output()}") from None
        if len(ids) != 1:
            raise Failure(f"expected one window titled {TITLE!r}, found {ids}")
        self.window = ids[0]
        # The window manager frames the window a moment after it maps.
        wait_for("the window to be framed", lambda: any(self._extents()), timeout=30)

    def output(self):
        try:
            return self.log.read_text(errors="replace").strip() or "(nothing)"
        except OSError:
            return "(no log)"

    def _extents(self):
        out = self.desktop.run(["xprop", "-id", str(self.window), "_NET_FRAME_EXTENTS"], check=False)
        if "=" not in out:
            return (0, 0, 0, 0)
        return tuple(int(v) for v in out.split("=", 1)[1].split(","))

    def geometry(self):
        out = self.desktop.run(["xwininfo", "-id", str(self.window)])
        info = {}
        for line in out.splitlines():
            key, sep, value = line.strip().partition(":")
            if sep:
                info[key] = value.strip()
        return Geometry(int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                        int(info["Width"]), int(info["Height"]), self._extents(), self.scale)

    def title(self):
        out = self.desktop.run(["xprop", "-id", str(self.window), "_NET_WM_NAME"])
        return out.split("=", 1)[1].strip().strip('"')

    def size_hints(self):
        return self.desktop.run(["xprop", "-id", str(self.window), "WM_NORMAL_HINTS"])

    def shot(self):
        """A screenshot together with where the client area was when it was taken.

        The window may move between the two looks; a position read on both sides that
        agrees is the one the picture shows."""
        for _ in range(20):
            before = self.geometry()
            image = self.desktop.screenshot()
            after = self.geometry()
            if before == after:
                return Shot(image, after.client_origin, self.desktop.artifacts)
        raise Failure(f"the window kept moving: {after!r}")

    def click_client(self, x, y):
        """Clicks at a point of the client area's layout, wherever the window is now."""
        ox, oy = self.geometry().client_origin
        self.desktop.click(ox + round(x * self.scale), oy + round(y * self.scale))

    def click_drop(self, column):
        self.click_client(button_x(column) + 20, BUTTON_Y + 8)

    def wait_for_board(self, expected, what, timeout=15.0):
        """Waits until the board shows `expected` (names) and the drop buttons are back."""
        last = {}

        def probe():
            self.check_running(f"while waiting for {what}")
            shot = self.shot()
            last["shot"] = shot
            seen = board_seen(shot, self.refs)
            last["seen"] = seen
            return shot if seen == expected and all(buttons_shown(shot, self.refs)) else None

        try:
            return wait_for(what, probe, timeout=timeout)
        except Failure as e:
            shot = last.get("shot")
            detail = ""
            if shot is not None:
                detail = (f"\nexpected:\n{board_text(expected)}\nseen:\n{board_text(last['seen'])}"
                          f"\nbuttons shown: {buttons_shown(shot, self.refs)}\nscreenshot: {shot.save(what[:20].replace(' ', '-'))}")
            raise Failure(f"{e}{detail}") from None

    def play(self, columns, board=None):
        """Drops into each column in turn, each time waiting until the fall is over and the
        whole board shows what it should; returns the board."""
        board = board or Board()
        for n, column in enumerate(columns, 1):
            self.click_drop(column)
            board.drop(column)
            self.wait_for_board(board.pictures(), f"drop {n} into column {column} to land")
        return board

    def check_running(self, when=""):
        status = self.proc.poll()
        if status is not None:
            raise Failure(f"the game ended {when} (status {status}); its output: {self.output()}")

    def wait_exit(self, timeout):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None


# --- running a test ----------------------------------------------------------------------


def main(test, screen=(SCREEN_W, SCREEN_H), desktop_type=None):
    """Runs a test with the arguments CTest gives: the game, the build folder and, when test
    is a table of cases, the case's name. The test gets the desktop (a `desktop_type`, Xvfb
    and openbox unless said, whose screen is `screen` pixels), the game binary and the build's
    pictures to compare the screen with. Returns the exit status. With PILVIKIT_E2E_KEEP set,
    a passing test keeps its screenshots and logs too, for a person to look at."""
    cases = test if isinstance(test, dict) else None
    if len(sys.argv) != (4 if cases else 3) or (cases and sys.argv[3] not in cases):
        sys.exit(f"usage: {sys.argv[0]} GAME_BINARY BUILD_DIR" + (f" {'|'.join(cases)}" if cases else ""))
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print(f"FAIL: these tests need {', '.join(missing)} on the PATH", file=sys.stderr)
        return 1
    binary, build_dir = Path(sys.argv[1]), Path(sys.argv[2])
    name = Path(sys.argv[0]).stem + (f"-{sys.argv[3]}" if cases else "")
    if cases:
        test = cases[sys.argv[3]]
    # CTest ends a test that runs too long with SIGTERM: still take the servers down.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    started = time.monotonic()
    refs = load_references(build_dir)
    desktop = (desktop_type or Desktop)(name, screen)
    try:
        with desktop:
            test(desktop, binary, refs)
    except Failure as e:
        print(f"FAIL: {e}", file=sys.stderr)
        print(f"what the programs said, last lines:\n{desktop.log_tails()}", file=sys.stderr)
        print(f"screenshots and logs in {desktop.artifacts.folder}", file=sys.stderr)
        return 1
    if os.environ.get("PILVIKIT_E2E_KEEP"):
        print(f"screenshots and logs kept in {desktop.artifacts.folder}")
    else:
        shutil.rmtree(desktop.artifacts.folder, ignore_errors=True)
    print(f"ok ({time.monotonic() - started:.1f} s)")
    return 0
