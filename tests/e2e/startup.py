"""The game opens: its title, place, fixed size, an empty board and the legend pictures."""

import re

import harness as h


def check_startup(desktop, binary, refs):
    game = desktop.start_game(binary, refs)
    errors = []

    title = game.title()
    if title != h.TITLE:
        errors.append(f"title is {title!r}, not {h.TITLE!r}")

    geometry = game.geometry()
    if geometry.width != h.CLIENT_W or geometry.menu_height <= 0:
        errors.append(f"the client area below the menu bar is not {h.CLIENT_W}x{h.CLIENT_H}: {geometry!r}")
    if geometry.client_origin != (267, 164):
        errors.append(f"the client area opens at {geometry.client_origin}, not (267, 164): {geometry!r}")

    # A window whose least and greatest sizes are the same one can't be resized.
    hints = game.size_hints()
    least = re.search(r"minimum size: (\d+) by (\d+)", hints)
    most = re.search(r"maximum size: (\d+) by (\d+)", hints)
    if not least or not most or least.groups() != most.groups():
        errors.append(f"the window can be resized:\n{hints}")
    elif tuple(map(int, least.groups())) != (geometry.width, geometry.height):
        errors.append(f"the fixed size {least.groups()} is not the window's {geometry!r}")

    shot = h.wait_for("the window to be drawn",
                      lambda: (s := game.shot()) and s.client(*h.LEGEND["tyhja"], h.CELL, h.CELL).data
                      == refs["tyhja"].data and s)
    seen = h.board_seen(shot, refs)
    if any(name != "tyhja" for row in seen for name in row):
        first = next((c, l) for l in range(h.LEVELS) for c in range(h.COLUMNS) if seen[l][c] != "tyhja")
        diff = shot.cell(*first).first_difference(refs["tyhja"])
        errors.append(f"the board is not all empty cells:\n{h.board_text(seen)}\n"
                      f"cell (column {first[0]}, level {first[1]}) first differs at {diff}")
    for name, (x, y) in h.LEGEND.items():
        shown = shot.client(x, y, h.CELL, h.CELL)
        if shown.data != refs[name].data:
            errors.append(f"the legend at client ({x}, {y}) is not {name}.bmp: "
                          f"{shown.differing_pixels(refs[name])} pixels differ, first {shown.first_difference(refs[name])}")
    # The background picture starts at the client area's corner and fills it to its bottom
    # edge: the strips left and right of the controls show it, so the menu bar above ends
    # exactly where the client area is taken to begin, and the client area is 403 high.
    back = refs["tausta"]
    for x, width in ((0, 16), (490, 10)):
        strip = shot.client(x, 0, width, h.CLIENT_H)
        if strip.data != back.crop(x, 0, width, h.CLIENT_H).data:
            errors.append(f"the background strip at client x {x}..{x + width - 1} is not the background: "
                          f"first difference {strip.first_difference(back.crop(x, 0, width, h.CLIENT_H))}")
    if not all(h.buttons_shown(shot, refs)):
        errors.append(f"not every drop button is shown: {h.buttons_shown(shot, refs)}")

    if errors:
        raise h.Failure("\n".join(errors) + f"\nscreenshot: {shot.save('startup')}")


if __name__ == "__main__":
    raise SystemExit(h.main(check_startup))
