"""The game on a Wayland desktop (GNOME's compositor, headless). Where XWayland gives it an X
display it runs there, and so opens where it always opens, centres itself after a drop and
opens its help windows centred, also with XDG_SESSION_TYPE=wayland, which on its own would
take Qt to native Wayland. Where there is no X display it plays on Wayland, placed by the
compositor. A player's own QT_QPA_PLATFORM stands."""

import re
import subprocess
import sys

import compositor
import harness as h
import test_help_windows as hw

TITLE_SET = re.compile(r'-> xdg_toplevel@(\d+)\.set_title\("' + re.escape(h.TITLE) + r'"\)')


def on_xwayland(desktop, binary, refs):
    # Found on the X display: the game chose X11 over Wayland by itself.
    game = desktop.start_game(binary, refs)
    errors, measured = [], []

    opened = game.geometry()
    measured.append(f"main window at start: {opened!r}")
    if opened.client_origin != (267, 164):
        errors.append(f"the client area opens at {opened.client_origin}, not (267, 164): {opened!r}")

    game.click_drop(3)
    board = h.Board()
    board.drop(3)
    shot = game.wait_for_board(board.pictures(), "the drop to land")
    try:
        h.wait_for("the drop to centre the main window",
                   lambda: not h.centring_miss(game.geometry(), desktop.screen)[1], timeout=15)
    except h.Failure:
        pass  # reported with the figures below
    after = game.geometry()
    measured.append(f"main window after a drop: {after!r}, frame at {after.outer}")
    miss, error = h.centring_miss(after, desktop.screen)
    if error:
        errors.append(f"the main window after a drop: {error}")
    shot.save("after-a-drop")

    for kind in (hw.INFO, hw.STORY):
        window = hw.open_from_menu(game, kind)
        g = window.geometry()
        measured.append(f"{kind['title']}: {g!r}, frame at {g.outer}")
        errors.append(hw.centring_error(f"{kind['title']} on first use", g, desktop.screen))
        h.Shot(desktop.screenshot(), (0, 0), desktop.artifacts).save(kind["title"])
        hw.click_ok(window, kind)

    errors = [e for e in errors if e]
    if errors:
        raise h.Failure("\n".join(errors + measured) + f"\nscreenshot: {shot.save()}")
    print("\n".join(measured))


def start_on_wayland(desktop, binary, env=None):
    """Starts the game with the Wayland client library telling what it says to the compositor;
    returns the process and its log once the compositor has sized the main window and the
    game has drawn into it."""
    log = desktop.artifacts.unique("game", ".log")
    proc = desktop._spawn([str(binary)], env={**desktop.env(), "WAYLAND_DEBUG": "client", **(env or {})},
                          stdout=open(log, "wb"), stderr=subprocess.STDOUT)

    def drawn():
        if proc.poll() is not None:
            raise h.Failure(f"the game ended with status {proc.returncode}; its output:\n{tail(log)}")
        text = log.read_text(errors="replace")
        titled = TITLE_SET.search(text)
        if not titled:
            return None
        toplevel = titled.group(1)
        surface = re.search(r"get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\)\s*\n.*"
                            rf"get_toplevel\(new id xdg_toplevel@{toplevel}\)", text)
        sized = re.search(rf"\] xdg_toplevel@{toplevel}\.configure\({h.CLIENT_W}, \d+,", text)
        return (surface and sized and re.search(rf"-> wl_surface@{surface.group(1)}\.attach\(wl_buffer@",
                                                text[sized.end():]))

    try:
        h.wait_for("the game's window on Wayland, sized and drawn", drawn, timeout=15, interval=0.1)
    except h.Failure as e:
        raise h.Failure(f"{e}; its output:\n{tail(log)}") from None
    return proc, log


def tail(log, lines=20):
    return "\n".join(log.read_text(errors="replace").splitlines()[-lines:])


def without_x(desktop, binary, refs):
    proc, log = start_on_wayland(desktop, binary)
    # It keeps running, and says nothing of its own about the window system.
    try:
        proc.wait(timeout=3)
    except subprocess.TimeoutExpired:
        pass
    else:
        raise h.Failure(f"the game ended with status {proc.returncode}; its output:\n{tail(log)}")
    said = [line for line in log.read_text(errors="replace").splitlines() if line.startswith("pilvikit:")]
    if said:
        raise h.Failure("the game complained:\n" + "\n".join(said))


def players_choice(desktop, binary, refs):
    # XWayland is there, yet the player asked for Wayland.
    start_on_wayland(desktop, binary, env={"QT_QPA_PLATFORM": "wayland"})
    on_x = hw.windows_titled(desktop, h.TITLE, visible_only=False)
    if on_x:
        raise h.Failure(f"the player asked for Wayland, yet the game has X windows titled {h.TITLE!r}: {on_x}")


CASES = {"xwayland": (on_xwayland, True), "without_x": (without_x, False), "players_choice": (players_choice, True)}

if __name__ == "__main__":
    case = sys.argv[3] if len(sys.argv) > 3 else None
    x11 = CASES[case][1] if case in CASES else True
    raise SystemExit(h.main({name: test for name, (test, _) in CASES.items()},
                            desktop_type=lambda name, screen: compositor.CompositorDesktop(name, screen, x11=x11)))
