#!/usr/bin/python3
"""Plays the real tikvara program on its own Xvfb display with openbox on a question whose first
operand is 15 MB of digits: Panel5 must show the expression cut to what it can show, and the
error box quoting the operand must come up within seconds, close on Enter and leave the program
running. Laid out whole, such texts crashed Qt's text layout or held the window for minutes.
"""

import os
import time

from display import PANELS, WORK, Window, check, main, wait_for, wait_for_menu

SCREEN = (1024, 768)
BOX = "tikvara"  # the error box's caption: the program file's name
DIGITS = 15_000_000  # below the reader's limit on a line, so that the line reaches the window


def test(session, arguments):
    folder = session.folder
    os.mkdir(os.path.join(folder, "ris"))
    with open(os.path.join(folder, "ris", "slog.plv"), "wb") as task:
        task.write(b"\xb91\r\n" + b"7" * DIGITS + b"+1=\r\n")
    display = session.display(SCREEN)
    process = session.start([arguments.program], cwd=folder, env=display.env)
    work = wait_for(lambda: display.visible(WORK), 15, "the work window did not map")
    _, menu_height, items = wait_for_menu(display, work)

    def choose(index):
        display.click(work, (items[index][0] + items[index][1]) // 2, menu_height // 2)
        time.sleep(0.25)

    white = lambda p: p == (255, 255, 255)
    choose(0)  # "Сложение", which its opening selects
    wait_for(lambda: Window(display.shot(work), menu_height).count(PANELS[4], white) > 20, 5,
             "Panel4 does not name addition")
    display.key(work, "1")  # "&1 уровень"
    time.sleep(0.5)
    started = time.monotonic()
    choose(4)  # "Старт"
    box = wait_for(lambda: display.visible(BOX), 10, "no error box within 10 s of Start")
    shown = time.monotonic() - started
    display.key(box, "Return")
    wait_for(lambda: display.visible(BOX) is None, 5, "Enter did not close the error box")
    closed = time.monotonic() - started
    check(process.poll() is None, "the program ended")
    time.sleep(0.3)
    black = lambda p: max(p) < 60
    inked = Window(display.shot(work), menu_height).count(PANELS[5], black, margin=2)
    check(inked > 50, "Panel5 shows no expression (%d dark pixels)" % inked)
    check(display.visible(WORK) == work, "the work window went away")
    return "error box after %.2f s, closed after %.2f s, Panel5 drawn, on display %s" % (
        shown, closed, display.name)


if __name__ == "__main__":
    main("tikvara-long-texts-", test)
