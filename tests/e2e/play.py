#!/usr/bin/python3
"""Plays one run of the real tikvara program on its own Xvfb display with openbox.

The title window must map first and give way to the work window about 3.3 s later, centred on
the screen; a run of one question is played by clicks at the work window's layout and checked
from screenshot pixels; Alt+F4 on the work window must open the "Confirm" box, whose No keeps the
run; Alt+F4 on the title window, shown again by About, must end the program with exit code 0.
"""

import os
import subprocess
import time

from display import (CELL_SIZE, CLIENT, OK_BUTTON, PANELS, TITLE, WORK, Window, cell_place,
                     check, main, near, wait_for, wait_for_menu)

SCREEN = (1024, 768)
RED = (220, 30, 30)  # ris/1.jpg, the question picture
GREEN = (30, 140, 40)  # ris/icon.jpg, the placeholder
PINK = (255, 0, 128)  # the mark in Panel1


class Program:
    def __init__(self, session, display, binary, folder):
        self.display = display
        self.process = session.start([binary], cwd=folder, env=display.env)
        self.menu_height = 0

    def click(self, window, x, y):
        self.display.click(window, x, y)
        time.sleep(0.25)

    def click_client(self, window, x, y):
        """A click at client coordinates of the work window's layout, below its menu bar."""
        self.click(window, x, y + self.menu_height)

    def key(self, window, keys):
        self.display.key(window, keys)
        time.sleep(0.25)


def count(shot, box, menu_height, predicate):
    """Pixels inside a panel's edges that meet the predicate."""
    return Window(shot, menu_height).count(box, predicate, margin=6)


def cell_colour(shot, cell, menu_height):
    x, y = cell_place(cell)
    return Window(shot, menu_height).at(x + CELL_SIZE // 2, y + CELL_SIZE // 2)


def play(program):
    display = program.display
    started = time.monotonic()
    title = wait_for(lambda: display.visible(TITLE), 10, "the title window did not map")
    title_mapped = time.monotonic()
    check(display.visible(WORK) is None, "the work window mapped before the title window")
    wait_for(lambda: display.centred(title), 2,
             "the title window is not centred: %s" % (display.geometry(title),))
    _, title_frame = display.geometry(title)

    work = wait_for(lambda: display.visible(WORK), 10, "the work window did not map")
    delay = time.monotonic() - title_mapped
    print("work window after %.2f s (title window after %.2f s)" %
          (delay, title_mapped - started))
    check(2.7 <= delay <= 6.0, "the work window came %.2f s after the title window" % delay)
    check(display.visible(TITLE) is None, "the title window stayed up")
    wait_for(lambda: display.centred(work), 2, "the work window is not centred: %s" %
             (display.geometry(work),))
    (_, _, width, height), _ = display.geometry(work)
    shot, program.menu_height, items = wait_for_menu(display, work)
    check(15 <= program.menu_height <= 40, "menu bar %d px high" % program.menu_height)
    check((width, height - program.menu_height) == CLIENT,
          "client area %dx%d below the menu bar" % (width, height - program.menu_height))
    mh = program.menu_height
    square = cell_colour(shot, 25, mh)
    check(square[2] > square[0] + 30, "the cells do not start light blue: %s" % (square,))
    white = lambda p: p == (255, 255, 255)
    check(count(shot, PANELS[4], mh, white) == 0, "Panel4 is not empty at start")

    def item_centre(index):
        return ((items[index][0] + items[index][1]) // 2, mh // 2)

    program.click(work, *item_centre(0))  # "Сложение" opens and selects addition
    check(count(display.shot(work), PANELS[4], mh, white) > 20, "Panel4 does not name addition")
    program.key(work, "1")  # "&1 уровень" by its accelerator
    program.click(work, *item_centre(4))  # "Старт"

    shot = display.shot(work)
    black = lambda p: max(p) < 60
    check(count(shot, PANELS[5], mh, black) > 50, "Panel5 shows no expression")
    for cell, expected in ((1, RED), (2, RED), (3, square), (13, RED)):
        colour = cell_colour(shot, cell, mh)
        check(near(colour, expected), "Image%d shows %s after Start" % (cell, colour))

    for tile in (25, 26, 27):
        x, y = cell_place(tile)
        program.click_client(work, x + CELL_SIZE // 2, y + CELL_SIZE // 2)
    shot = display.shot(work)
    for tile, expected in ((25, RED), (26, RED), (27, RED), (28, square)):
        colour = cell_colour(shot, tile, mh)
        check(near(colour, expected), "Image%d shows %s after the taps" % (tile, colour))

    pink = lambda p: near(p, PINK, 30)
    check(count(shot, PANELS[1], mh, pink) == 0, "Panel1 shows a mark before the end")
    program.click_client(work, OK_BUTTON[0] + OK_BUTTON[2] // 2, OK_BUTTON[1] + OK_BUTTON[3] // 2)
    shot = display.shot(work)
    check(count(shot, PANELS[1], mh, pink) > 200, "Panel1 shows no mark after the last answer")
    for cell in (25, 1, 2):
        colour = cell_colour(shot, cell, mh)
        check(near(colour, GREEN), "Image%d is not blanked: %s" % (cell, colour))
    check(near(cell_colour(shot, 3, mh), square), "Image3 was blanked")
    before_question = shot.pixels

    program.key(work, "alt+F4")
    confirm = wait_for(lambda: display.visible("Confirm"), 5, "Alt+F4 asked no question")
    program.key(confirm, "n")
    wait_for(lambda: display.visible("Confirm") is None, 5, "No did not close the question")
    check(program.process.poll() is None, "the program ended on No")
    check(display.visible(WORK) == work, "the work window went away on No")
    time.sleep(0.3)
    check(display.shot(work).pixels == before_question, "No changed the work window")

    program.click(work, *item_centre(5))  # "О программе"
    title = wait_for(lambda: display.visible(TITLE), 5, "About did not show the title window")
    _, again = display.geometry(title)
    check(again[:2] == title_frame[:2], "About showed the title window at %s, not %s" %
          (again[:2], title_frame[:2]))

    program.key(title, "alt+F4")
    deadline = time.monotonic() + 5
    while program.process.poll() is None and time.monotonic() < deadline:
        check(display.visible("Confirm") is None, "closing the title window asked a question")
        time.sleep(0.05)
    check(program.process.poll() is not None, "Alt+F4 on the title window did not end it")
    check(program.process.returncode == 0, "exit code %d" % program.process.returncode)


def test(session, arguments):
    folder = session.folder
    subprocess.run([arguments.fixture, os.path.join(folder, "ris")], check=True)
    display = session.display(SCREEN)
    play(Program(session, display, arguments.program, folder))
    return "played a whole run on display %s" % display.name


if __name__ == "__main__":
    main("tikvara-e2e-", test, fixture="the program that writes the data folder")
