"""Centring at a desktop scale factor, on a 2048 x 1536 screen under openbox: the story and info
windows as they first open from the real menus, and the main window after a drop. Frames and
the screen are read in the screen's own pixels (xwininfo, _NET_FRAME_EXTENTS), where the exact
centre may fall between two pixels; a window can only be put on the pixels its layout pixels
reach (every other one at scale 2), so one pixel off is as near as it gets. At scale 1 every
pixel is reachable and the frame must sit exactly where the twips put it."""

import harness as h
import test_help_windows as hw

SCREEN = (2048, 1536)


def check_centring(scale):
    def test(desktop, binary, refs):
        game = desktop.start_game(binary, refs, env={"QT_SCALE_FACTOR": str(scale)})
        errors, measured = [], []

        def check(what, geometry):
            miss, error = h.centring_miss(geometry, desktop.screen, scale)
            measured.append(f"scale {scale} {what}: {miss[0]:+} {miss[1]:+} px from the exact centre ({geometry!r})")
            if error:
                errors.append(f"{what}: {error}")

        for kind in (hw.STORY, hw.INFO):
            check(kind["title"], hw.open_from_menu(game, kind).geometry())

        # The main window opens where it was left, far from the centre; a drop centres it.
        opened_at = game.geometry()
        if not h.centring_miss(opened_at, desktop.screen, scale)[1]:
            raise h.Failure(f"the main window opens centred already, the drop would prove nothing: {opened_at!r}")
        game.click_drop(3)
        try:
            h.wait_for("the drop to centre the main window",
                       lambda: not h.centring_miss(game.geometry(), desktop.screen, scale)[1], timeout=15)
        except h.Failure:
            pass  # reported with the figures below
        check("main window after a drop", game.geometry())

        if errors:
            shot = h.Shot(desktop.screenshot(), (0, 0), desktop.artifacts).save(f"scale-{scale}")
            raise h.Failure("\n".join(errors + measured) + f"\nscreenshot: {shot}")
        print("\n".join(measured))

    return test


if __name__ == "__main__":
    raise SystemExit(h.main({name: check_centring(float(name)) for name in ("1", "1.5", "2")}, screen=SCREEN))
