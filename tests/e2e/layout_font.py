"""The layouts' font travels inside the game: where fontconfig has never heard of PT Sans Narrow
(its package removed, the game copied to another machine, one with other font settings) the
three windows show exactly what they show where it is installed, pixel for pixel."""

import subprocess

import harness as h
from test_help_windows import INFO, STORY, open_from_menu

FAMILY = "PT Sans Narrow"

# Machines without the font, as fontconfig configurations that know only the DejaVu fonts.
MACHINES = {
    # This machine with the font package removed: its own settings (hinting, antialiasing, the
    # generic families) still apply.
    "without the font package": '<include ignore_missing="yes">/etc/fonts/conf.d</include>',
    # One whose settings are fontconfig's bare defaults: full hinting among them.
    "with bare font settings": "",
}

FONTS_CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>{cache}</cachedir>
  {settings}
</fontconfig>
"""


def families(desktop, env):
    out = subprocess.run(["fc-list", ":", "family"], env={**desktop.env(), **env}, capture_output=True,
                         text=True, check=True, timeout=60).stdout
    return {name for line in out.splitlines() for name in line.split(",")}


def machine_env(desktop, name, settings):
    """The game's environment on a machine without the font. Checked with fc-list: a font that
    is not really out of sight would make the comparison prove nothing."""
    conf = desktop.artifacts.unique(name.replace(" ", "-"), ".conf")
    conf.write_text(FONTS_CONF.format(cache=desktop.artifacts.folder / "fontconfig-cache", settings=settings))
    env = {"FONTCONFIG_FILE": str(conf)}
    seen = families(desktop, env)
    if not seen or any(family.startswith("PT Sans") for family in seen):
        raise h.Failure(f"{name}: {conf} should show some fonts but no PT Sans; fc-list shows {sorted(seen)}")
    return env


def settled(what, crop):
    """What `crop` shows once two looks in a row agree: the window has painted itself."""
    last = {}

    def probe():
        now = crop()
        same = last.get("image") is not None and now.data == last["image"].data
        last["image"] = now
        return now if same else None

    return h.wait_for(f"{what} to be drawn", probe, timeout=15, interval=0.1)


def client_areas(desktop, binary, refs, env):
    """The client areas of the main, story and info windows, each cut out of the screen as the
    game draws it in `env`; the menu bar is left out, it is in the desktop's own font."""
    game = desktop.start_game(binary, refs, env)

    def client(window, height):
        g = window.geometry()
        return desktop.screenshot().crop(g.x, g.y + g.height - height, g.width, height)

    areas = {"main window": settled("the main window", lambda: client(game, h.CLIENT_H))}
    for kind in (STORY, INFO):
        window = open_from_menu(game, kind)
        name = f"{kind['title']} window"
        areas[name] = settled(f"the {name}", lambda: client(window, kind["client"][1]))
    game.proc.terminate()
    if game.wait_exit(5) is None:
        raise h.Failure("the game did not end when asked to")
    return areas, game.output()


def check_layout_font(desktop, binary, refs):
    if FAMILY not in families(desktop, {}):
        raise h.Failure(f"this machine has no {FAMILY} to compare with: "
                        "install the Debian package fonts-paratype")
    installed, _ = client_areas(desktop, binary, refs, {})

    errors = []
    for machine, settings in MACHINES.items():
        shown, said = client_areas(desktop, binary, refs, machine_env(desktop, machine, settings))
        if "could not be loaded" in said:
            errors.append(f"{machine}: the game says it has no font: {said}")
        for name, want in installed.items():
            seen = shown[name]
            if (seen.width, seen.height) != (want.width, want.height):
                errors.append(f"{machine}: the {name}'s client area is {seen.width}x{seen.height}, "
                              f"not {want.width}x{want.height}")
            elif seen.data != want.data:
                slug = f"{machine}-{name}".replace(" ", "-")
                with_font = desktop.artifacts.unique(f"{slug}-with", ".png")
                without = desktop.artifacts.unique(f"{slug}-without", ".png")
                h.save_png(want, with_font)
                h.save_png(seen, without)
                errors.append(f"{machine}: {seen.differing_pixels(want)} pixels of the {name} differ, first at "
                              f"{seen.first_difference(want)} (without, with the font installed); "
                              f"see {without} and {with_font}")
    if errors:
        raise h.Failure("\n".join(errors))


if __name__ == "__main__":
    raise SystemExit(h.main(check_layout_font))
