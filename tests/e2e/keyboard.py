"""Keyboard-only play on the real game: Tab to a drop button and press Space, and again once
the piece is down; the focus comes back to the button that the fall hid."""

import harness as h


def check_keyboard(desktop, binary, refs):
    game = desktop.start_game(binary, refs)
    # The window manager gives the new window the keyboard; the focus starts on the board.
    h.wait_for("the game to have the keyboard",
               lambda: desktop.run(["xdotool", "getwindowfocus"]).strip() == str(game.window))
    board = h.Board()
    # Board, turn text, then the first drop button.
    desktop.key("Tab", "Tab")
    for n, (keys, column) in enumerate([(["space"], 0), (["space"], 0), (["Tab", "space"], 1),
                                        (["space"], 1)], 1):
        desktop.key(*keys)
        board.drop(column)
        game.wait_for_board(board.pictures(), f"key drop {n} into column {column} to land")
    game.check_running("after keyboard play")


if __name__ == "__main__":
    raise SystemExit(h.main(check_keyboard))
