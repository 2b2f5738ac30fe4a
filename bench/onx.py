#!/usr/bin/python3
"""An Ok press and a tap of the real tikvara program on an X server (Xvfb with openbox), timed
as a child feels them: from the mouse button's release to the last pixel of the window changed
(bench-settle), against the floor window (floor-onx) on the same server, the repetitions of the
two interleaved in a random order. Writes the times as Google Benchmark's JSON, one iteration
entry a repetition: OnX/OkPress, OnX/OkFloor, OnX/Tap, OnX/TapFloor.
"""

import json
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from display import (CELL_SIZE, OK_BUTTON, WORK, cell_place, find_menu_height,  # noqa: E402
                     find_menu_items, main, wait_for, Failure)

QUESTIONS = 400
# The window is taken to have settled once its pixels have stayed the same this long.
QUIET_MS = 300
# Beside the work window, centred on the screen, with room for the floor window at the left.
SCREEN = (2700, 1100)


def activate(display, window):
    """The window raised and focused first, so that the timed click is not the one that
    focuses it."""
    display.run("xdotool", "windowactivate", "--sync", str(window))
    time.sleep(0.2)


def settle(arguments, display, window, x, y):
    out = subprocess.run([arguments.settle, str(window), str(x), str(y), str(QUIET_MS)],
                         env=display.env, stdout=subprocess.PIPE, check=True, timeout=30)
    return float(out.stdout)


def test(session, arguments):
    display = session.display(SCREEN)
    folder = os.path.join(session.folder, "data")
    subprocess.run([arguments.make_folder, folder, str(QUESTIONS)], check=True)

    session.start([arguments.program], cwd=folder, env=display.env)
    work = wait_for(lambda: display.visible(WORK), 20, "the work window did not map")
    time.sleep(0.5)
    shot = display.shot(work)
    top = find_menu_height(shot)
    items = find_menu_items(shot, top)
    (_, _, width, height), _ = display.geometry(work)

    def item(index):
        return (items[index][0] + items[index][1]) // 2, top // 2

    display.click(work, *item(0))  # "Сложение"
    time.sleep(0.3)
    display.key(work, "1")  # "&1 уровень"
    time.sleep(0.3)
    display.click(work, *item(4))  # "Старт"
    time.sleep(0.5)

    session.start([arguments.floor, folder, str(width), str(height)], cwd=folder,
                  env=display.env)
    floor = wait_for(lambda: display.visible("Floor"), 20, "the floor window did not map")
    time.sleep(0.5)
    (x, _, _, _), _ = display.geometry(floor)
    (work_x, _, _, _), _ = display.geometry(work)
    if x + width > work_x:
        raise Failure("the floor window stands over the work window")

    def tile(cell):
        x, y = cell_place(cell)
        return x + CELL_SIZE // 2, y + CELL_SIZE // 2 + top

    ok = (OK_BUTTON[0] + OK_BUTTON[2] // 2, OK_BUTTON[1] + OK_BUTTON[3] // 2 + top)
    times = {"OnX/OkPress": [], "OnX/OkFloor": [], "OnX/Tap": [], "OnX/TapFloor": []}
    for _ in range(int(arguments.repetitions)):
        def program_turn():
            activate(display, work)
            # The first tap of a question is timed, the rest only made, so that Ok is right.
            times["OnX/Tap"].append(settle(arguments, display, work, *tile(25)))
            for cell in range(26, 49):
                display.click(work, *tile(cell))
                time.sleep(0.02)
            time.sleep(0.3)
            times["OnX/OkPress"].append(settle(arguments, display, work, *ok))

        def floor_turn():
            activate(display, floor)
            times["OnX/TapFloor"].append(settle(arguments, display, floor, width * 3 // 4, 100))
            times["OnX/OkFloor"].append(settle(arguments, display, floor, width // 4, 100))

        turns = [program_turn, floor_turn]
        random.shuffle(turns)
        for turn in turns:
            turn()

    benchmarks = [{"run_name": name, "run_type": "iteration", "repetition_index": i,
                   "real_time": seconds, "time_unit": "s"}
                  for name, values in times.items() for i, seconds in enumerate(values)]
    with open(arguments.out, "w") as out:
        json.dump({"benchmarks": benchmarks}, out)
    return "  ".join("%s %.2f ms" % (name, 1e3 * sorted(v)[len(v) // 2])
                     for name, v in times.items())


if __name__ == "__main__":
    main("tikvara-bench-onx-", test, floor="the floor-onx binary",
         settle="the bench-settle binary", make_folder="the make-folder binary",
         out="where the JSON goes", repetitions="how many of each")
