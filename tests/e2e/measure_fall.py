"""How long a fall to the bottom takes as a player sees it: from the click to the drop
buttons being back. Prints the numbers and judges nothing; run it by hand:

    python3 tests/e2e/measure_fall.py BUILD/pilvikit BUILD

Screenshots through ImageMagick take tens of milliseconds each, too coarse for a fall of about
a tenth of a second, so this reads the screen straight from the X server through libX11.
"""

import ctypes
import ctypes.util
import statistics
import time

import harness as h

DROPS = 10


class XImage(ctypes.Structure):
    # Only the leading fields of Xlib's XImage that are read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class ScreenReader:
    Z_PIXMAP = 2

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise h.Failure(f"cannot open display {display}")
        self.root = self.x.XDefaultRootWindow(self.dpy)

    def grab(self, x, y, w, h_):
        img = self.x.XGetImage(self.dpy, self.root, x, y, w, h_, 0xFFFFFFFF, self.Z_PIXMAP)
        if not img:
            raise h.Failure("XGetImage failed")
        try:
            im = img.contents
            if im.bits_per_pixel != 32 or im.bytes_per_line != 4 * im.width or im.byte_order != 0:
                raise h.Failure(f"unexpected pixel layout: {im.bits_per_pixel} bpp, {im.bytes_per_line} a row")
            raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        finally:
            self.x.XDestroyImage(img)
        rgb = bytearray(len(raw) // 4 * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
        return h.Image(w, h_, bytes(rgb))

    def close(self):
        self.x.XCloseDisplay(self.dpy)


def timed_drop(game, reader, board, column):
    """Drops into column; returns (ms until the buttons went, ms until the fall was over).

    Each look reads only one row through the buttons and the landing cell: reading the
    whole screen keeps the X server busy enough to slow the fall it is timing."""
    ox, oy = game.geometry().client_origin
    level = board.drop(column)
    piece = game.refs[h.PIECE[board.cells[level][column]]]
    row_y, first_x, last_x = h.BUTTON_Y + 8, h.button_x(0), h.button_x(h.COLUMNS - 1) + h.BUTTON_W
    background = game.refs["tausta"].crop(first_x, row_y, last_x - first_x, 1)
    cell_x, cell_y = h.BOARD_SURFACE[0] + h.CELL * column, h.BOARD_SURFACE[1] + h.CELL * (h.LEVELS - 1 - level)

    def shown(row):
        spans = [(h.button_x(i) - first_x, h.BUTTON_W) for i in range(h.COLUMNS)]
        return [row.crop(x, 0, w, 1).data != background.crop(x, 0, w, 1).data for x, w in spans]

    gone = None
    started = time.monotonic()
    game.click_drop(column)
    while True:
        now = time.monotonic()
        buttons = shown(reader.grab(ox + first_x, oy + row_y, last_x - first_x, 1))
        if gone is None and not any(buttons):
            gone = now
        if all(buttons) and reader.grab(ox + cell_x, oy + cell_y, h.CELL, h.CELL).data == piece.data:
            return (None if gone is None else (gone - started) * 1000), (now - started) * 1000
        if now - started > 5:
            raise h.Failure(f"the drop into column {column} did not end\nscreenshot: {game.shot().save('stuck')}")
        time.sleep(0.001)


def new_game(game):
    x, y = game.geometry().client_origin
    game.desktop.click(x + 20, y - game.geometry().menu_height // 2)   # the "Peli" menu
    game.desktop.key("u")                                               # "Uusi peli"
    game.wait_for_board(h.Board().pictures(), "a new game")


def measure(desktop, binary, refs):
    game = desktop.start_game(binary, refs)
    reader = ScreenReader(desktop.display)
    try:
        # Alternating pieces along the bottom row never make four, so a game takes seven.
        # The first drop also moves the window, away from where a timed look would be.
        started = time.monotonic()
        board = game.play([0])
        first = (time.monotonic() - started) * 1000
        times = []
        column = 1
        while len(times) < DROPS:
            if column == h.COLUMNS:
                new_game(game)
                board, column = h.Board(), 0
            times.append(timed_drop(game, reader, board, column))
            column += 1
    finally:
        reader.close()
    over = [t[1] for t in times]
    hidden = [t[0] for t in times if t[0] is not None]
    print(f"first drop, screenshots through ImageMagick, the window centring itself: {first:.0f} ms")
    print(f"falls to level 0, click to buttons back, ms: {' '.join(f'{t:.0f}' for t in over)}")
    print(f"  median {statistics.median(over):.0f} ms, min {min(over):.0f}, max {max(over):.0f}")
    if hidden:
        print(f"click to buttons gone, median {statistics.median(hidden):.0f} ms")
    # The click itself, as xdotool takes to deliver it, is part of every number above.
    t = time.monotonic()
    desktop.run(["xdotool", "mousemove", "1", "1"])
    print(f"one xdotool call takes about {(time.monotonic() - t) * 1000:.0f} ms")


if __name__ == "__main__":
    raise SystemExit(h.main(measure))
