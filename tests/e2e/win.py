"""A game played to a win, seen from outside: every landed piece, the window centring itself
after the first drop, and a won board that no drop button changes any more."""

import time

import harness as h

# Tuhju, who begins, takes columns 3 to 6 on the bottom row; VemMu stacks on top of 3 to 5.
WINNING_DROPS = [3, 3, 4, 4, 5, 5, 6]


def check_win(desktop, binary, refs):
    game = desktop.start_game(binary, refs)
    opened_at = game.geometry()
    board = h.Board()

    for n, column in enumerate(WINNING_DROPS, 1):
        game.click_drop(column)
        level = board.drop(column)
        shot = game.wait_for_board(board.pictures(), f"drop {n} into column {column} to land on level {level}")
        if n == 1:
            # The game centres itself once the piece is down; the frame may still be on its way.
            try:
                h.wait_for("the window to be centred",
                           lambda: not h.centring_miss(game.geometry(), desktop.screen)[1], timeout=15)
            except h.Failure:
                raise h.Failure(f"{h.centring_miss(game.geometry(), desktop.screen)[1]} (it opened as {opened_at!r})"
                                f"\nscreenshot: {shot.save('first-drop')}") from None

    # The won game as it stays: two looks in a row that agree.
    looks = [game.shot()]

    def settled():
        looks.append(game.shot())
        return looks[-1].image.data == looks[-2].image.data

    h.wait_for("the won game to settle", settled, timeout=15)
    won, won_at = looks[-1], game.geometry()

    # Every button is dead now: nothing may change, not even for a moment, as a fall would
    # hide the buttons at once.
    for column in range(h.COLUMNS):
        game.click_drop(column)
    quiet_until = time.monotonic() + 0.6
    while True:
        after = game.shot()
        changed = after.client(0, 0, h.CLIENT_W, h.CLIENT_H).differing_pixels(won.client(0, 0, h.CLIENT_W, h.CLIENT_H))
        if changed or after.origin != won.origin:
            raise h.Failure(f"clicking the drop buttons of a won game changed {changed} pixels of the window"
                            f" (origin {won.origin} -> {after.origin})\n"
                            f"before: {won.save('won')}\nafter: {after.save('after-clicks')}")
        if time.monotonic() > quiet_until:
            break
    if game.geometry() != won_at:
        raise h.Failure(f"the window moved after the win: {won_at!r} -> {game.geometry()!r}")


if __name__ == "__main__":
    raise SystemExit(h.main(check_win))
