#!/usr/bin/python3
"""Plays a level of the real tikvara program with the keyboard alone, on an Xvfb display of its
own with openbox and with an AT-SPI bus, as a child who cannot use the mouse would, and checks
the windows' frame hints.

Both windows must ask the window manager, in _MOTIF_WM_HINTS, for the functions move, resize and
close and for the decorations border, resize handles and title, and nothing else. Then xdotool
types: Alt and Down open «Сложение», 1 chooses its first level, Alt and four Rights reach
«Старт», Enter starts; Tab reaches the first tile, whose focus mark shows; Space, Right with
Space and Enter tap three tiles; Tab reaches Ok and Enter answers 2+1= right; one more tap and
Enter answer 1+1= wrong, and the run ends with the mark 6. The counts are read through AT-SPI,
and the notifications a screen reader hears are checked in order.
"""

import os
import re
import shutil

from atspi import Buses, Reader, collect_orphans, frame, index, panel_reads
from display import (TITLE, WORK, Window, cell_place, check, main, wait_for, wait_for_menu)

SCREEN = (1024, 768)
HINTS = (0x3, 0x26, 0xe, 0x0, 0x0)  # functions and decorations; move, resize, close; frame
PRAISE = r"(Умничка|Неплохо|Здорово|Отлично|Так держать|Молодец|Супер|Классно)!"
CONSOLATION = r"(Плохо|Не повезло|Не угадал|Бывает|Не горюй|Неверно|Ух-Ух|Я опечален)"


def motif_hints(display, window):
    found = display.run("xprop", "-id", str(window), "_MOTIF_WM_HINTS").decode()
    values = re.findall(r"0x[0-9a-f]+", found)
    return tuple(int(value, 16) for value in values)


def marked(display, window, menu_height, cell):
    """Whether the focus mark stands around the cell: black three and four pixels outside it,
    white five and six, at the middle of its left side."""
    shot = Window(display.shot(window), menu_height)
    x, y = cell_place(cell)
    y += 20
    return (all(max(shot.at(x - out, y)) < 40 for out in (3, 4)) and
            all(min(shot.at(x - out, y)) > 215 for out in (5, 6)))


def play(display, reader, keys):
    title = wait_for(lambda: display.visible(TITLE), 15, "the title window did not map")
    check(motif_hints(display, title) == HINTS,
          "the title window's hints are %s" % (motif_hints(display, title),))
    work = wait_for(lambda: display.visible(WORK), 15, "the work window did not map")
    check(motif_hints(display, work) == HINTS,
          "the work window's hints are %s" % (motif_hints(display, work),))
    _, menu_height, _ = wait_for_menu(display, work)
    application = wait_for(reader.application, 15, "tikvara did not appear on the AT-SPI bus")
    found = index(frame(application, WORK))

    def reads(number, caption):
        panel_reads(found, number, caption)

    keys(work, "alt", "Down")
    reads(4, "Сложение")
    keys(work, "1")
    wait_for(lambda: reader.has_state(found["N5"], reader.pyatspi.STATE_SENSITIVE), 5,
             "the level's digit enabled no Start")
    keys(work, "alt", "Right", "Right", "Right", "Right", "Return")
    reads(5, "2+1=")
    check(not marked(display, work, menu_height, 25), "a focus mark shows before Tab")

    keys(work, "Tab")
    wait_for(lambda: marked(display, work, menu_height, 25), 5, "Tab marked no first tile")
    keys(work, "space", "Right", "space", "Right", "Return")
    wait_for(lambda: reader.notifications()[-1:] == ["3"], 5,
             "three taps were told as %s" % reader.notifications())
    check(marked(display, work, menu_height, 27) and not marked(display, work, menu_height, 25),
          "the mark did not follow the arrows")
    keys(work, *["Tab"] * 22, "Return")
    reads(7, "Верно 1")
    reads(5, "1+1=")
    keys(work, "shift+Tab", "space", "Tab", "Return")  # the last tile, then Ok again
    reads(8, "Неверно 1")
    reads(1, "6")
    check(found["Panel7"].name == "Верно 1", "the wrong answer changed the right count")
    # Ok, disabled at the end, hands the keyboard's focus on to the first tile.
    wait_for(lambda: marked(display, work, menu_height, 25), 5, "the focus left the tiles")

    heard = reader.notifications()
    expected = [r"Неверно 0\. Верно 0\. 2 плюс 1 равно", "1", "2", "3",
                PRAISE + r" Верно 1\. 1 плюс 1 равно", "1",
                CONSOLATION + r"[.!]? ?Неверно 1\. Твоя оценка 6"]
    check(len(heard) == len(expected) and
          all(re.fullmatch(pattern, text) for pattern, text in zip(expected, heard)),
          "the listener heard %s" % heard)
    return heard


def test(session, arguments):
    session.on_close(collect_orphans)
    folder = os.path.join(session.folder, "data")
    os.makedirs(os.path.join(folder, "ris"))
    for picture in ("1.jpg", "2.jpg", "icon.jpg"):
        shutil.copy(os.path.join(arguments.data, "ris", picture), os.path.join(folder, "ris"))
    with open(os.path.join(folder, "ris", "slog.plv"), "wb") as task:
        task.write(b"\xb91\r\n2+1=\r\n1+1=\r\n")
    display = session.display(SCREEN)
    buses = Buses(dict(display.env))
    session.on_close(buses.close)
    buses.start()
    reader = Reader(buses)
    session.start([arguments.program], cwd=folder,
                  env=dict(buses.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))

    def keys(window, *typed):
        display.run("xdotool", "windowactivate", "--sync", str(window))
        for key in typed:
            display.run("xdotool", "key", "--delay", "60", key)

    heard = play(display, reader, keys)
    return "played a level with keys only on display %s; heard %s" % (display.name, heard)


if __name__ == "__main__":
    main("tikvara-keys-", test, data="the folder that holds ris/")
