#!/usr/bin/python3
"""Runs the real tikvara program with QT_SCALE_FACTOR=2 on a 2000 x 1200 Xvfb display, in the
sample data folder, and checks from xwd screenshots that the whole window scales: it is centred
and its client area is 1608 x 934 device pixels; panels, frames and cells stand at twice their
places with two-pixel edges; text and the background gradient are drawn in the display's own
pixels, not doubled; glyph edges are sharp; the cells' pictures are doubled pixel for pixel, not
smoothed; the title window, shown again by About, keeps its lines centred and whole.
"""

import os
import re

from display import (BAR, CLIENT, OK_BUTTON, PANELS, TITLE, TITLE_CLIENT, WORK,
                     Window, cell_place, check, distance, find_menu_height, find_menu_items, main,
                     wait_for)

SCALE = 2
SCREEN = (2000, 1200)

# The panels' fill colours.
FILLS = {
    4: (0, 128, 255),
    5: (128, 128, 255),
    2: (0, 166, 166),
    3: (0, 166, 166),
    7: (192, 192, 192),
    8: (192, 192, 192),
}
# Title window lines: top, line height, colour.
TITLE_LINES = {
    "Label1": (8, 13, (128, 128, 128)),
    "Label5": (48, 16, (128, 0, 128)),
    "Label6": (63, 13, (128, 0, 128)),
    "Label7": (98, 13, (255, 255, 255)),
    "Label4": (130, 13, (192, 192, 192)),
}


def check_panels(window):
    """Each panel's fill begins just inside a two-pixel edge at twice its place, and its edge
    holds none of the fill colour."""
    for number, fill in FILLS.items():
        x, y, w, h = PANELS[number]
        left, top = SCALE * x, SCALE * y
        right, bottom = SCALE * (x + w) - 1, SCALE * (y + h) - 1
        inner = ([(px, top + 2) for px in range(left + 2, right - 1)] +
                 [(px, bottom - 2) for px in range(left + 2, right - 1)] +
                 [(left + 2, py) for py in range(top + 2, bottom - 1)] +
                 [(right - 2, py) for py in range(top + 2, bottom - 1)])
        wrong = [p for p in inner if window.device(*p) != fill]
        check(not wrong, "Panel%d: %d pixels just inside its edge are not %s, the first at %s: "
              "%s" % (number, len(wrong), fill, wrong[:1], wrong and window.device(*wrong[0])))
        edge = ([(px, py) for px in range(left, right + 1) for py in (top, top + 1)] +
                [(px, py) for px in range(left, right + 1) for py in (bottom - 1, bottom)] +
                [(px, py) for py in range(top, bottom + 1) for px in (left, left + 1)] +
                [(px, py) for py in range(top, bottom + 1) for px in (right - 1, right)])
        filled = [p for p in edge if window.device(*p) == fill]
        check(not filled, "Panel%d: its edge is not two device pixels wide at %s" %
              (number, filled[:3]))


def check_cell_frames(window, square):
    """Around every cell a two-pixel frame at twice the place of its one-pixel lines: light
    above and left, dark below and right, with the background outside and the cell inside."""
    for cell in range(1, 49):
        x, y = cell_place(cell)
        middle_x, middle_y = SCALE * (x + 20), SCALE * (y + 20)
        sides = (
            [window.device(SCALE * (x - 1) - 1 + i, middle_y) for i in range(4)],
            [window.device(middle_x, SCALE * (y - 1) - 1 + i) for i in range(4)],
            [window.device(SCALE * (x + 41) + 2 - i, middle_y) for i in range(4)],
            [window.device(middle_x, SCALE * (y + 41) + 2 - i) for i in range(4)],
        )
        for side, (outside, line, line2, inside) in zip(("left", "top", "right", "bottom"), sides):
            check(line == line2 and distance(line, outside) > 20 and distance(line, inside) > 20
                  and distance(inside, square) <= 12,
                  "Image%d: no two-pixel frame line on its %s side: %s" %
                  (cell, side, (outside, line, line2, inside)))
        light, dark = sides[0][1], sides[2][1]
        check(sum(light) > sum(dark), "Image%d: its frame is not raised" % cell)


def check_background(window):
    """The gradient, stretched to the display's pixels, changes at odd device rows too; had it
    been stretched to the window's size and doubled, it would change only at even ones."""
    column = [window.device(SCALE * 799, y) for y in range(SCALE * CLIENT[1])]
    changes = [y for y in range(1, len(column)) if column[y] != column[y - 1]]
    check(len(changes) > 20, "the background has %d steps" % len(changes))
    check(any(y % 2 for y in changes), "the background is the window-sized picture doubled")
    check(sum(column[0]) > sum(column[-1]) + 100, "the gradient does not darken downwards")


def check_text(window, box, what):
    check(not window.doubled(box), "%s is drawn at half resolution and doubled" % what)


def check_sharp_plus(window, box):
    """Every scan across a bar of the "+" passes from ground to full ink through at most one
    antialiased pixel on each side: a glyph smoothed while enlarged would take two or more."""
    x0, y0, w, h = (SCALE * v for v in box)
    ground = window.device(x0 + 4, y0 + 4)
    ink = min((window.device(x, y) for y in range(y0 + 4, y0 + h - 4)
               for x in range(x0 + 4, x0 + w - 4)), key=sum)
    check(distance(ink, ground) > 100, "Panel2 shows no sign")
    inked = [(x, y) for y in range(y0 + 4, y0 + h - 4) for x in range(x0 + 4, x0 + w - 4)
             if distance(window.device(x, y), ground) > 24]
    left, right = min(x for x, _ in inked), max(x for x, _ in inked)
    top, bottom = min(y for _, y in inked), max(y for _, y in inked)
    check(right - left > 20 and bottom - top > 20, "the sign is %dx%d" %
          (right - left + 1, bottom - top + 1))

    def crossing(pixels, where):
        kinds = ["ground" if distance(p, ground) <= 24 else
                 "ink" if distance(p, ink) <= 24 else "edge" for p in pixels]
        text = "".join(k[0] for k in kinds).strip("g")
        match = re.fullmatch(r"e?(i+)e?", text)
        check(match and len(match.group(1)) >= 2,
              "a blurred or broken bar at %s: %s" % (where, text))

    quarter = (bottom - top) // 4
    for y in list(range(top + 2, top + quarter)) + list(range(bottom - quarter, bottom - 1)):
        crossing([window.device(x, y) for x in range(left - 3, right + 4)], "row %d" % y)
    quarter = (right - left) // 4
    for x in list(range(left + 2, left + quarter)) + list(range(right - quarter, right - 1)):
        crossing([window.device(x, y) for y in range(top - 3, bottom + 4)], "column %d" % x)


def check_title(display, title):
    width, height = display.client_size(title)
    check((width, height) == (SCALE * TITLE_CLIENT[0], SCALE * TITLE_CLIENT[1]),
          "the title window's client area is %dx%d" % (width, height))
    window = Window(display.shot(title), scale=SCALE)
    for name, (top, line, colour) in TITLE_LINES.items():
        inked = [(x, y) for y in range(SCALE * top, SCALE * (top + line))
                 for x in range(width) if distance(window.device(x, y), colour) <= 8]
        check(len(inked) > 40, "%s shows no text" % name)
        left, right = min(x for x, _ in inked), max(x for x, _ in inked)
        centre = (left + right) / 2
        check(abs(centre - width / 2) <= 3 * SCALE and left > 0 and right < width - 1,
              "%s runs from %d to %d in a window %d wide" % (name, left, right, width))
        check_text(window, (0, top, TITLE_CLIENT[0], line), name)
    x, y, w, h = BAR
    ground = window.at(x - 4, y + h // 2)
    row = SCALE * y + SCALE * h // 2
    for px, inside in ((SCALE * x - 4, False), (SCALE * x + 4, True),
                       (SCALE * (x + w) - 5, True), (SCALE * (x + w) + 3, False)):
        check((distance(window.device(px, row), ground) > 20) == inside,
              "the progress bar does not end at twice its place, at x = %d" % px)


def painted(display, work):
    """A screenshot of the work window once its cells are painted."""
    shot = display.shot(work)
    r, g, b = shot.pixel(SCALE * 620, shot.height - SCALE * (CLIENT[1] - 44))
    return shot if b > r + 30 else None


def play(display, work):
    wait_for(lambda: display.centred(work, SCALE), 5,
             "the work window is not centred on the screen")
    width, height = display.client_size(work)
    shot = wait_for(lambda: painted(display, work), 5, "the work window was not painted")
    menu = find_menu_height(shot)
    check(15 * SCALE <= menu <= 40 * SCALE, "the menu bar is %d px high" % menu)
    check((width, height - menu) == (SCALE * CLIENT[0], SCALE * CLIENT[1]),
          "the client area below the menu bar is %dx%d" % (width, height - menu))
    window = Window(shot, menu, SCALE)
    square = window.at(600 + 20, 24 + 20)
    check(square[2] > square[0] + 30, "the cells do not start light blue: %s" % (square,))
    check_panels(window)
    check_cell_frames(window, square)
    check_background(window)
    check_text(window, inside(PANELS[7]), "\"Верно \" in Panel7")
    check_text(window, inside(PANELS[3]), "\"=\" in Panel3")
    check_text(Window(shot, scale=SCALE), (0, 0, CLIENT[0], menu // SCALE), "the menu bar")

    items = find_menu_items(shot, menu, SCALE)
    check(len(items) == 7, "menu bar captions at %s" % items)

    def click_item(index):
        display.click(work, (items[index][0] + items[index][1]) // 2, menu // 2)

    def shown(box, predicate):
        return lambda: Window(display.shot(work), menu, SCALE).count(inside(box), predicate) > 20

    def windows():
        return set(display.run("xdotool", "search", "--onlyvisible", "--classname", "tikvara",
                               check_rc=False).split())

    before = windows()
    click_item(0)  # "Сложение"
    wait_for(shown(PANELS[4], lambda p: distance(p, (255, 255, 255)) <= 40), 5,
             "\"Сложение\" named no operation")
    # The drop-down takes the keyboard only once it is mapped.
    wait_for(lambda: windows() - before, 5, "\"Сложение\" opened no drop-down")
    display.run("xdotool", "key", "1")
    wait_for(lambda: not windows() - before, 5, "\"1\" chose no level")
    click_item(4)  # "Старт"
    wait_for(shown(PANELS[5], lambda p: sum(p) < 150), 5, "Start showed no expression")
    wait_for(shown((16, 104, 41, 41), lambda p: distance(p, square) > 12), 5,
             "Image1 shows no question picture")
    window = Window(display.shot(work), menu, SCALE)
    check_text(window, inside(PANELS[4]), "\"Сложение\" in Panel4")
    check_text(window, inside(PANELS[5]), "the expression in Panel5")
    check_text(window, inside(OK_BUTTON, 4), "the Ok button's caption")
    check_sharp_plus(window, inside(PANELS[2]))
    for cell in (1, 13):
        x, y = cell_place(cell)
        check(distance(window.at(x + 20, y + 20), square) > 12,
              "Image%d shows no question picture" % cell)
        check(window.doubled((x, y, 41, 41)),
              "Image%d: the picture is not doubled pixel for pixel" % cell)

    click_item(5)  # "О программе"
    title = wait_for(lambda: display.visible(TITLE), 5, "About did not show the title window")
    purple = TITLE_LINES["Label5"][2]
    wait_for(lambda: Window(display.shot(title), scale=SCALE).count(
        (0, 0) + TITLE_CLIENT, lambda p: distance(p, purple) <= 8) > 20, 5,
        "the title window was not painted")
    check_title(display, title)


def inside(box, margin=2):
    x, y, w, h = box
    return x + margin, y + margin, w - 2 * margin, h - 2 * margin


def test(session, arguments):
    display = session.display(SCREEN)
    session.start([arguments.program], cwd=os.path.abspath(arguments.data),
                  env=dict(display.env, QT_SCALE_FACTOR=str(SCALE)))
    work = wait_for(lambda: display.visible(WORK), 15, "the work window did not map")
    play(display, work)
    return "the windows scale to twice the density on display %s" % display.name


if __name__ == "__main__":
    main("tikvara-hidpi-", test, data="the folder that holds ris/")
