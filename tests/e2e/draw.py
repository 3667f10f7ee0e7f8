"""A game that fills the board without a winner, and the question that follows it, answered
either way."""

import time

import harness as h

# Forty-nine drops that leave no four in a row anywhere, shared with the other tests.
DRAWN_GAME = h.fixture_game("kDrawnGame")


def play_to_question(desktop, game):
    """Plays the drawn game; returns the question box's window once it has the focus."""
    game.play(DRAWN_GAME[:-1])
    game.click_drop(DRAWN_GAME[-1])
    try:
        boxes = h.wait_for("the question after the last drop", lambda: desktop.find_windows("^Question$"))
    except h.Failure as e:
        raise h.Failure(f"{e}\nscreenshot: {game.shot().save('no-question')}") from None
    if len(boxes) != 1:
        raise h.Failure(f"expected one window titled 'Question', found {boxes}")
    box = boxes[0]
    owner = desktop.run(["xprop", "-id", str(box), "WM_TRANSIENT_FOR"])
    if f"{game.window:#x}" not in owner:
        raise h.Failure(f"the question does not belong to the game's window {game.window:#x}: {owner.strip()}")
    # The keys below go where the focus is, as a player's would.
    h.wait_for("the question to take the focus",
               lambda: desktop.run(["xdotool", "getwindowfocus"]).split() == [str(box)], timeout=15)
    return box


def answer_yes(desktop, binary, refs):
    game = desktop.start_game(binary, refs)
    play_to_question(desktop, game)
    before = game.geometry()
    # Yes is the button that has the focus: Return alone answers it.
    desktop.key("Return")
    h.wait_for("the question to close", lambda: not desktop.find_windows("^Question$"))
    empty = h.Board()
    game.wait_for_board(empty.pictures(), "the board to be emptied for a new game")
    if game.geometry() != before:
        raise h.Failure(f"the window moved when the new game began: {before!r} -> {game.geometry()!r}")
    # The new game is playable, even in the column that was the last to fill, and the first
    # player begins it.
    game.play([DRAWN_GAME[-1]], board=empty)


def answer_no(desktop, binary, refs):
    game = desktop.start_game(binary, refs)
    play_to_question(desktop, game)
    # From Yes, which has the focus, over to No, and press it.
    desktop.key("Tab", "space")
    started = time.monotonic()
    status = game.wait_exit(timeout=15)
    if status is None:
        raise h.Failure(f"the game was still running 5 s after the answer No"
                        f"\nscreenshot: {game.shot().save('still-running')}")
    if status != 0:
        raise h.Failure(f"the game ended with status {status} after the answer No; its output: {game.output()}")
    print(f"the game ended {time.monotonic() - started:.2f} s after the answer")


if __name__ == "__main__":
    raise SystemExit(h.main({"yes": answer_yes, "no": answer_no}))
