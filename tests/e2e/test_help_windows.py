"""The story and info windows under a real window manager, opened from the real menus: centred
by their outer size on first use, hidden by OK or minimised and shown again where the player
left them, and centred afresh after a close through the frame. What they show is checked from
screenshots."""

import subprocess
import sys
from pathlib import Path

import harness as h

# Client-area controls the test touches or looks at.
STORY = {
    "title": "Stoory", "entry": 1, "client": (444, 315), "ok": (16, 176, 89, 105),
    # The text labels, where black letters must be seen on the gradient.
    "texts": [(128, 24, 289, 17), (128, 40, 281, 33), (128, 80, 281, 97), (128, 176, 281, 105)],
}
INFO = {
    "title": "Info", "entry": 2, "client": (394, 213), "ok": (320, 176, 65, 33),
    "texts": [(208, 32, 185, 25), (224, 56, 153, 33), (224, 96, 153, 17), (232, 120, 137, 17),
              (224, 136, 153, 17), (224, 152, 153, 17)],
}
ROMPELI_AT = (8, 8)


class HelpWindow:
    """One help window as the X server sees it; the geometry is read as for the main window."""

    geometry = h.Game.geometry
    _extents = h.Game._extents

    def __init__(self, desktop, window, scale=1):
        self.desktop, self.window, self.scale = desktop, window, scale

    def mapped(self):
        return "IsViewable" in self.desktop.run(["xwininfo", "-id", str(self.window)], check=False)

    def frame_at(self):
        return self.geometry().outer[:2]

    def client(self, shot, x, y, w, h_):
        g = self.geometry()
        return shot.crop(g.x + x, g.y + y, w, h_)


def centring_error(what, geometry, screen):
    error = h.centring_miss(geometry, screen, geometry.scale)[1]
    return f"{what}: {error}" if error else None


def windows_titled(desktop, title, visible_only):
    args = ["xdotool", "search"] + (["--onlyvisible"] if visible_only else []) + ["--name", f"^{title}$"]
    return [int(w) for w in desktop.run(args, check=False).split()]


def active_window(desktop):
    out = desktop.run(["xdotool", "getactivewindow"], check=False).strip()
    return int(out) if out.isdigit() else None


def menu_bar_items(game):
    """The menu bar's entries as screen x ranges: runs of columns with dark letters in them,
    apart by more than the gaps inside a word."""
    g = game.geometry()
    shot = game.desktop.screenshot()
    rows = range(g.y + 3, g.y + g.menu_height - 3)
    dark = [x for x in range(g.x, g.x + g.width) if any(sum(shot.pixel(x, y)) < 3 * 100 for y in rows)]
    items = []
    for x in dark:
        if items and x - items[-1][1] <= 8:
            items[-1][1] = x
        else:
            items.append([x, x])
    return items, g.y + g.menu_height // 2


def choose_from_apua(game, entry):
    """Opens "Apua" with the mouse, then takes its `entry`-th item (1 Ohjeet, 2 Info) with the
    arrow keys and Return, as a player would."""
    # A window that has just shown may not have painted its menu bar yet.
    seen = {}

    def drawn():
        seen["items"], seen["y"] = menu_bar_items(game)
        return len(seen["items"]) >= 2

    try:
        h.wait_for("the menu bar to show Peli and Apua", drawn, timeout=30, interval=0.1)
    except h.Failure:
        raise h.Failure(f"the menu bar shows {len(seen['items'])} entries, not Peli and Apua: {seen['items']}") from None
    items, y = seen["items"], seen["y"]
    left, right = items[1]
    g = game.geometry()
    below = (left + 5, g.y + g.menu_height + round(12 * game.scale))
    closed = game.desktop.screenshot().pixel(*below)
    game.desktop.click((left + right) // 2, y)
    h.wait_for("the Apua menu to open", lambda: game.desktop.screenshot().pixel(*below) != closed, timeout=15)
    game.desktop.key(*(["Down"] * entry), "Return")


def open_from_menu(game, kind, expected=None):
    choose_from_apua(game, kind["entry"])
    ids = h.wait_for(f"the {kind['title']} window to show",
                     lambda: windows_titled(game.desktop, kind["title"], visible_only=True), timeout=15)
    if len(ids) != 1 or (expected is not None and ids[0] != expected):
        raise h.Failure(f"{kind['title']}: expected {'window ' + str(expected) if expected else 'one window'}, "
                        f"found {ids}")
    window = HelpWindow(game.desktop, ids[0], game.scale)
    h.wait_for(f"the {kind['title']} window to be framed", lambda: any(window._extents()), timeout=15)
    # Qt brings a scaled size to whole screen pixels with halves rounded up. At a scale like 1.5
    # it also gives a resizable window a 2-pixel resize increment, which openbox holds the info
    # window to: an odd side comes out a pixel short.
    w, h_ = (int(side * game.scale + 0.5) for side in kind["client"])
    short = 0 if game.scale.is_integer() else 1
    g = window.geometry()
    if not (0 <= w - g.width <= short and 0 <= h_ - g.height <= short):
        raise h.Failure(f"{kind['title']}: the client area is {g.width}x{g.height}, not {w}x{h_}")
    return window


def click_ok(window, kind):
    x, y, w, h_ = kind["ok"]
    g = window.geometry()
    window.desktop.click(g.x + round((x + w // 2) * window.scale), g.y + round((y + h_ // 2) * window.scale))
    h.wait_for(f"OK to hide the {kind['title']} window", lambda: not window.mapped(), timeout=15)


def close_by_frame(window, kind):
    window.desktop.run(["xdotool", "windowactivate", "--sync", str(window.window)])
    window.desktop.key("alt+F4")
    h.wait_for(f"the {kind['title']} window to be unloaded",
               lambda: not windows_titled(window.desktop, kind["title"], visible_only=False), timeout=15)


def live_cycle(game, kind, errors, measured):
    """First use, OK, a move, the next choice, a minimise, a close by the frame and the choice
    after that."""
    title = kind["title"]
    window = open_from_menu(game, kind)
    g = window.geometry()
    measured.append(f"{title}: {g!r}, frame at {g.outer[:2]}, outer {g.outer[2]}x{g.outer[3]}")
    errors.append(centring_error(f"{title} on first use", g, game.desktop.screen))

    # The player drags it aside, off the main window's menu bar; OK hides it; the next choice
    # shows it just there.
    window.desktop.run(["xdotool", "windowmove", "--sync", str(window.window), "570", "420"])
    h.wait_for(f"{title} to move", lambda: window.geometry().x == 570, timeout=15)
    moved = window.frame_at()
    click_ok(window, kind)
    again = open_from_menu(game, kind, expected=window.window)
    if again.frame_at() != moved:
        errors.append(f"{title}: hidden at {moved}, shown again at {again.frame_at()}")

    # Choosing it while it is shown moves nothing.
    choose_from_apua(game, kind["entry"])
    h.wait_for(f"{title} to come to the front", lambda: active_window(game.desktop) == window.window, timeout=15)
    if window.frame_at() != moved:
        errors.append(f"{title}: choosing it while shown moved it from {moved} to {window.frame_at()}")

    # Minimised, it comes back from the menu: restored, in front, just where it was.
    window.desktop.run(["xdotool", "windowminimize", "--sync", str(window.window)])
    h.wait_for(f"{title} to be minimised", lambda: not window.mapped(), timeout=15)
    choose_from_apua(game, kind["entry"])
    h.wait_for(f"{title} to come back from minimised, in front",
               lambda: window.mapped() and active_window(game.desktop) == window.window, timeout=15)
    # openbox animates the way back from the bottom of the screen.
    try:
        h.wait_for(f"{title} to be restored where it was", lambda: window.frame_at() == moved, timeout=15)
    except h.Failure:
        errors.append(f"{title}: minimised at {moved}, restored at {window.frame_at()}")
    if "_NET_WM_STATE_HIDDEN" in window.desktop.run(["xprop", "-id", str(window.window), "_NET_WM_STATE"]):
        errors.append(f"{title}: shown again, yet the window manager still has it minimised")

    # OK holds the focus: the space bar presses it, and the window is back where it was after.
    window.desktop.key("space")
    h.wait_for(f"the space bar to press OK in {title}", lambda: not window.mapped(), timeout=15)
    if open_from_menu(game, kind, expected=window.window).frame_at() != moved:
        errors.append(f"{title}: hidden by the space bar at {moved}, shown again at {window.frame_at()}")

    close_by_frame(window, kind)
    reloaded = open_from_menu(game, kind)
    errors.append(centring_error(f"{title} after a close through the frame", reloaded.geometry(),
                                 game.desktop.screen))
    return reloaded


def check_story_screen(shot, window, refs, errors):
    """The gradient from the corner, Rompeli on it with nothing grey around him, black text."""
    gradient = refs["tausta"]
    for x, y, w, h_ in ((0, 0, 8, 315), (420, 0, 24, 176), (0, 290, 444, 25)):
        seen = window.client(shot, x, y, w, h_)
        if seen.data != gradient.crop(x, y, w, h_).data:
            errors.append(f"Stoory: the background at {w}x{h_}+{x}+{y} is not the gradient: "
                          f"first difference {seen.first_difference(gradient.crop(x, y, w, h_))}")
    rompeli, alpha = refs["rompeli"], refs["rompeli_alpha"]
    ox, oy = ROMPELI_AT
    figure = window.client(shot, ox, oy, rompeli.width, rompeli.height)
    wrong = []
    for y in range(rompeli.height):
        for x in range(rompeli.width):
            a = alpha.pixel(x, y)[0]
            want = gradient.pixel(ox + x, oy + y) if a == 0 else rompeli.pixel(x, y) if a == 255 else None
            if want is not None and figure.pixel(x, y) != want:
                wrong.append((x, y, figure.pixel(x, y), want))
    if wrong:
        errors.append(f"Stoory: {len(wrong)} pixels of the picture are neither Rompeli nor the gradient "
                      f"behind him, first {wrong[0]}")
    for box in STORY["texts"]:
        letters = window.client(shot, *box)
        if not any(sum(letters.pixel(x, y)) < 60 for y in range(letters.height) for x in range(letters.width)):
            errors.append(f"Stoory: no black letters in the label at {box}")


def check_info_screen(shot, window, errors):
    """White letters on black, the logo at the left, black beside it."""
    for x, y in ((205, 5), (390, 5), (5, 205), (300, 120), (390, 170)):
        if window.client(shot, x, y, 1, 1).pixel(0, 0) != (0, 0, 0):
            errors.append(f"Info: client ({x}, {y}) is {window.client(shot, x, y, 1, 1).pixel(0, 0)}, not black")
    logo = window.client(shot, 0, 0, 200, 184)
    if len({logo.pixel(x, y) for y in range(0, 184, 4) for x in range(0, 200, 4)}) < 20:
        errors.append("Info: the logo is not at the left")
    for box in INFO["texts"]:
        letters = window.client(shot, *box)
        if not any(min(letters.pixel(x, y)) > 200 for y in range(letters.height) for x in range(letters.width)):
            errors.append(f"Info: no white letters in the label at {box}")


def load_story_pictures(refs):
    # The build folder, as CTest hands it to harness.main.
    folder = Path(sys.argv[2]) / "assets" / "pictures"
    refs["rompeli"] = h.load_picture(folder / "rompeli.gif")
    raw = subprocess.run(["convert", str(folder / "rompeli.gif"), "-alpha", "extract", "ppm:-"],
                         capture_output=True, check=True).stdout
    refs["rompeli_alpha"] = h.parse_ppm(raw)


def check_help_windows(desktop, binary, refs):
    load_story_pictures(refs)
    game = desktop.start_game(binary, refs)
    errors, measured = [], [f"main window: {game.geometry()!r}"]

    # Info first: the story window then opens beside a window framed with grips it won't get.
    info = live_cycle(game, INFO, errors, measured)
    story = live_cycle(game, STORY, errors, measured)

    # All three open at once; nothing is modal, so the main window still takes a drop.
    if not (story.mapped() and info.mapped()):
        errors.append("the story and info windows are not both shown")
    game.click_drop(3)

    # The help windows in front, each whole and clear of where the piece lands.
    desktop.run(["xdotool", "windowmove", "--sync", str(story.window), "10", "30"])
    desktop.run(["xdotool", "windowmove", "--sync", str(info.window), "620", "440"])
    desktop.run(["xdotool", "windowactivate", "--sync", str(story.window)])
    desktop.run(["xdotool", "windowactivate", "--sync", str(info.window)])

    def landed_and_in_place():
        if story.geometry().x != 10 or info.geometry().x != 620:
            return None
        shot = game.shot()
        return shot if shot.cell(3, 0).data == refs["ptuhju"].data else None

    try:
        screen = h.wait_for("the drop beside the help windows to land", landed_and_in_place, timeout=15)
    except h.Failure as e:
        raise h.Failure(f"{e}\nscreenshot: {h.Shot(desktop.screenshot(), (0, 0), desktop.artifacts).save('drop')}")
    shot = screen.image
    check_story_screen(shot, story, refs, errors)
    check_info_screen(shot, info, errors)

    errors = [e for e in errors if e]
    if errors:
        raise h.Failure("\n".join(errors + measured) + f"\nscreenshot: {screen.save('help-windows')}")
    print("\n".join(measured))


if __name__ == "__main__":
    raise SystemExit(h.main(check_help_windows))
