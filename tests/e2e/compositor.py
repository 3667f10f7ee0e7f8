"""A Wayland desktop for the end-to-end tests: GNOME's compositor, mutter, headless with one
virtual monitor, on a session bus of its own. With XWayland it is what a player's GNOME or
Plasma session offers a program: a Wayland display and an X display beside it, where an X11
program still places its own windows (mutter honours that; weston places them itself). Without
it (`x11=False`) there is no X display at all.

XWayland's root window holds no picture, since the compositor puts the windows together; a
screenshot here is each window at the top of the stack taken on its own and laid over the
others from the bottom up."""

import os
import re
import shutil
import subprocess

import harness as h

TOOLS = ("mutter", "dbus-daemon")


class CompositorDesktop(h.Desktop):

    def __init__(self, test_name, screen=(h.SCREEN_W, h.SCREEN_H), x11=True):
        super().__init__(test_name, screen)
        self.x11 = x11
        self.wayland_display = "wayland-0"
        self._xauthority = None
        self._compositor = None

    def _start_server(self):
        missing = [tool for tool in TOOLS if not shutil.which(tool)]
        if missing:
            raise h.Failure(f"these tests need {', '.join(missing)} on the PATH")
        # X servers make the socket folder; mutter only puts its sockets in it.
        if self.x11 and not h.X_SOCKETS.is_dir():
            h.X_SOCKETS.mkdir(exist_ok=True)
            os.chmod(h.X_SOCKETS, 0o1777)
        # GNOME's compositor needs a session bus.
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                          stderr=open(self.logs / "dbus.log", "wb"))
        address = h.read_line(bus.stdout.fileno(), 30, "the session bus's address")
        if not address:
            raise h.Failure(f"dbus-daemon ended with status {bus.wait()} before saying its address")
        # The compositor's first program writes down the session it was given, then waits.
        said = self._home / "session"
        report = 'printf "%s\\n%s\\n" "$DISPLAY" "$XAUTHORITY" > "$1.part" && mv "$1.part" "$1" && exec sleep 100000'
        width, height = self.screen
        args = ["mutter", "--wayland", "--headless", "--virtual-monitor", f"{width}x{height}",
                "--wayland-display", self.wayland_display]
        args += [] if self.x11 else ["--no-x11"]
        args += ["--", "sh", "-c", report, "sh", str(said)]
        log = open(self.logs / "mutter.log", "wb")
        # Mutter picks XWayland's displays itself, starting from :0. It does so under the lock
        # the other tests' X servers start under, and by their lock files: it never touches a
        # display another test holds, and none of them is handed one of its two. Ended, it
        # takes down XWayland and its lock files itself; its group takes the waiting program.
        with h.display_lock():
            self._compositor = self._spawn(args, group=True, env={**self._compositor_env(),
                                                                  "DBUS_SESSION_BUS_ADDRESS": address},
                                           stdout=log, stderr=log)

            def session():
                if self._compositor.poll() is not None:
                    raise h.Failure(f"mutter ended with status {self._compositor.returncode} before its session began")
                return said.exists() and said.read_text().split("\n")

            display, self._xauthority = h.wait_for("mutter's session to begin", session, timeout=120)[:2]
        self.display = display or None
        if self.x11 and not self.display:
            raise h.Failure("mutter began a session without an X display")
        h.wait_for("the Wayland display", lambda: (self._runtime() / self.wayland_display).exists(), timeout=10)

    def _start_window_manager(self):
        # The compositor is XWayland's window manager too.
        if self.x11:
            self._wait_managed_by(self._compositor, "mutter")

    def _runtime(self):
        return self._home / "runtime"

    def _compositor_env(self):
        # The desktop's own environment, not the session's: the compositor is to make that.
        env = super()._make_env()
        env.pop("XAUTHORITY", None)
        # GNOME's settings from memory: nothing of the machine's own, nothing kept.
        env["GSETTINGS_BACKEND"] = "memory"
        return env

    def _make_env(self):
        env = super()._make_env()
        env.pop("XAUTHORITY", None)
        if self._xauthority:
            env["XAUTHORITY"] = self._xauthority
        env.update({"WAYLAND_DISPLAY": self.wayland_display, "XDG_SESSION_TYPE": "wayland"})
        return env

    def screenshot(self):
        width, height = self.screen
        canvas = h.Image(width, height, bytearray(width * height * 3))
        # xwininfo names the root's children from the top of the stack down.
        tree = self.run(["xwininfo", "-root", "-children"])
        stacked = re.findall(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\S+$", tree, re.M)
        shown = {int(w) for w in self.run(["xdotool", "search", "--onlyvisible", "--maxdepth", "1", ".*"],
                                          check=False).split()}
        shows = self._frames_show()
        for window, w, h_, x, y in reversed(stacked):
            w, h_, x, y = int(w), int(h_), int(x), int(y)
            if int(window, 16) not in shown or w < 2 or h_ < 2:
                continue
            taken = subprocess.run(["import", "-silent", "-window", window, "-depth", "8", "ppm:-"],
                                   env=self.env(), capture_output=True, timeout=10)
            if taken.returncode != 0 or not taken.stdout:
                continue  # unmapped since the listing, or a window with nothing to show
            image = h.parse_ppm(taken.stdout)
            part = shows.get(int(window, 16))
            if part and part[0] >= 0 and part[1] >= 0 and part[0] + part[2] <= w and part[1] + part[3] <= h_:
                # A frame window reaches past what it shows, for grips to resize by.
                image, x, y = image.crop(*part), x + part[0], y + part[1]
            paste(canvas, image, x, y)
        return h.Image(width, height, bytes(canvas.data))

    def _frames_show(self):
        """For each managed window's frame, the part of it that shows: the window and the frame
        extents the compositor gives it, in the frame's own coordinates, which hold while the
        frame moves."""
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=False)
        shows = {}
        for client in re.findall(r"0x[0-9a-f]+", out.partition("#")[2]):
            info = self.run(["xwininfo", "-children", "-id", client], check=False)
            info += self.run(["xwininfo", "-id", client], check=False)
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)", info)
            extents = self.run(["xprop", "-id", client, "_NET_FRAME_EXTENTS"], check=False)
            numbers = [int(n) for n in extents.partition("=")[2].split(",") if n.strip()]
            fields = dict(re.findall(r"^\s*(Relative upper-left [XY]|Width|Height):\s+(-?\d+)", info, re.M))
            if not parent or len(numbers) != 4 or len(fields) != 4:
                continue  # gone since the listing
            left, right, top, bottom = numbers
            shows[int(parent.group(1), 16)] = (int(fields["Relative upper-left X"]) - left,
                                               int(fields["Relative upper-left Y"]) - top,
                                               int(fields["Width"]) + left + right, int(fields["Height"]) + top + bottom)
        return shows


def paste(canvas, image, x, y):
    """Lays `image` on `canvas` with its corner at (x, y), cut to the canvas."""
    left, right = max(0, x), min(canvas.width, x + image.width)
    if left >= right:
        return
    for row in range(max(0, y), min(canvas.height, y + image.height)):
        at = (row * canvas.width + left) * 3
        source = ((row - y) * image.width + (left - x)) * 3
        canvas.data[at:at + (right - left) * 3] = image.data[source:source + (right - left) * 3]
