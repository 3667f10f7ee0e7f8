"""The game copied into a folder whose name is not UTF-8 (a Latin-1 "ä") still finds and plays
its sounds: a drop there says nothing on its output, where a sound it could not find would
be reported."""

import os
import shutil
import tempfile
from pathlib import Path

import harness as h


def check_odd_folder(desktop, binary, refs):
    root = Path(tempfile.mkdtemp(prefix="pilvikit-e2e-folder-"))
    try:
        # Bytes, as the file system takes them; Python carries the odd byte along unchanged.
        folder = root / os.fsdecode(b"peli-\xe4 ja v\xe4li")
        folder.mkdir()
        for name in (binary.name, "down.wav", "Stop.wav"):
            shutil.copy2(binary.parent / name, folder / name)
        game = desktop.start_game(folder / binary.name, refs)
        game.play([3, 3])
        game.check_running("after two drops")
        said = game.output()
        if "sound" in said:
            raise h.Failure(f"the game in {os.fsencode(folder)!r} did not play its sounds: {said}")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    raise SystemExit(h.main(check_odd_folder))
