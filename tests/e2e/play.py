#!/usr/bin/python3
"""Plays one run of the real tikvara program on its own Xvfb display with openbox.

The title window must map first and give way to the work window about 3.3 s later, centred on
the screen; a run of one question is played by clicks at the work window's layout and checked
from screenshot pixels; Alt+F4 on the work window must open the "Confirm" box, whose No keeps the
run; Alt+F4 on the title window, shown again by About, must end the program with exit code 0.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SCREEN = (1024, 768)
TITLE = "Pilvono v2.0"
WORK = "Тиквара"

RED = (220, 30, 30)  # ris/1.jpg, the question picture
GREEN = (30, 140, 40)  # ris/icon.jpg, the placeholder
PANEL4 = (165, 2, 185, 33)  # operation's name: white on blue
PANEL5 = (96, 36, 329, 57)  # expression: black on (128, 128, 255)
PANEL1 = (168, 312, 169, 145)  # the mark in (255, 0, 128)
OK_BUTTON = (656, 328, 75, 25)
FIRST_BOARD_CELL = {1: (16, 104), 2: (64, 104), 3: (112, 104), 13: (312, 104)}
TILES = {25: (600, 24), 26: (648, 24), 27: (696, 24), 28: (744, 24)}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Display:
    """Xvfb on a display number it picks itself, and openbox on it."""

    def __init__(self, runtime):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise Failure("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name, XDG_RUNTIME_DIR=runtime)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: b"window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                                  check_rc=False),
                 5, "openbox did not come up")
        # The check window comes before openbox has taken over every duty; a window mapped in
        # between may be placed by its rules instead of where the program asks.
        time.sleep(0.5)

    def run(self, *command, check_rc=True):
        result = subprocess.run(command, env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, timeout=10)
        if check_rc and result.returncode != 0:
            raise Failure("%s failed" % " ".join(command))
        return result.stdout

    def close(self):
        for process in (self.wm, self.xvfb):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def wait_for(condition, seconds, message):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(message)
        time.sleep(0.03)


class Shot:
    """One xwd screenshot of a window, read pixel by pixel."""

    def __init__(self, data):
        header = struct.unpack(">25I", data[:100])
        header_size, self.width, self.height = header[0], header[4], header[5]
        self.little = header[7] == 0
        self.bytes_per_pixel = header[11] // 8
        self.bytes_per_line = header[12]
        self.pixels = data[header_size + header[19] * 12:]

    def pixel(self, x, y):
        at = y * self.bytes_per_line + x * self.bytes_per_pixel
        value = int.from_bytes(self.pixels[at:at + self.bytes_per_pixel],
                               "little" if self.little else "big")
        return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def near(colour, expected, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


class Program:
    def __init__(self, display, binary, folder):
        self.display = display
        self.process = subprocess.Popen([binary], cwd=folder, env=display.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.menu_height = 0

    def visible(self, name):
        found = self.display.run("xdotool", "search", "--onlyvisible", "--name",
                                 "^%s$" % name, check_rc=False).split()
        return int(found[0]) if found else None

    def geometry(self, window):
        """The client area's position and size, and the frame's outer position and size."""
        info = self.display.run("xwininfo", "-id", str(window)).decode()
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        x, y = int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])
        w, h = int(fields["Width"]), int(fields["Height"])
        extents = self.display.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS").decode()
        left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
        return (x, y, w, h), (x - left, y - top, w + left + right, h + top + bottom)

    def centred(self, window):
        _, (x, y, w, h) = self.geometry(window)
        return (abs(x - max(0, (SCREEN[0] - w) // 2)) <= 1
                and abs(y - max(0, (SCREEN[1] - h) // 2)) <= 1)

    def shot(self, window):
        return Shot(self.display.run("xwd", "-silent", "-id", str(window)))

    def click(self, window, x, y):
        self.display.run("xdotool", "mousemove", "--window", str(window), str(x), str(y),
                         "click", "1")
        time.sleep(0.25)

    def click_client(self, window, x, y):
        """A click at client coordinates of the work window's layout, below its menu bar."""
        self.click(window, x, y + self.menu_height)

    def key(self, window, keys):
        self.display.run("xdotool", "windowactivate", "--sync", str(window))
        self.display.run("xdotool", "key", keys)
        time.sleep(0.25)


def find_menu_height(shot):
    """The menu bar ends where the background gradient, blue above all, begins."""
    for y in range(shot.height):
        r, g, b = shot.pixel(797, y)
        if b - r > 40:
            return y
    raise Failure("no background under the menu bar")


def find_menu_items(shot, menu_height):
    """The horizontal extents of the menu bar's captions, told apart by the gaps between them."""
    background = shot.pixel(shot.width - 3, menu_height // 2)
    inked = [any(sum(abs(a - b) for a, b in zip(shot.pixel(x, y), background)) > 60
                 for y in range(menu_height // 4, menu_height * 3 // 4 + 1))
             for x in range(shot.width)]
    items, start, last = [], None, None
    for x, ink in enumerate(inked):
        if not ink:
            continue
        if start is None:
            start = x
        elif x - last > 8:
            items.append((start, last))
            start = x
        last = x
    if start is not None:
        items.append((start, last))
    return items


def count(shot, box, menu_height, predicate):
    """Pixels inside a panel's edges that meet the predicate."""
    x0, y0, w, h = box
    return sum(1 for y in range(y0 + 6, y0 + h - 6) for x in range(x0 + 6, x0 + w - 6)
               if predicate(shot.pixel(x, y + menu_height)))


def cell_colour(shot, place, menu_height):
    return shot.pixel(place[0] + 20, place[1] + 20 + menu_height)


def play(program):
    started = time.monotonic()
    title = wait_for(lambda: program.visible(TITLE), 10, "the title window did not map")
    title_mapped = time.monotonic()
    check(program.visible(WORK) is None, "the work window mapped before the title window")
    wait_for(lambda: program.centred(title), 2,
             "the title window is not centred: %s" % (program.geometry(title),))
    _, title_frame = program.geometry(title)

    work = wait_for(lambda: program.visible(WORK), 10, "the work window did not map")
    delay = time.monotonic() - title_mapped
    print("work window after %.2f s (title window after %.2f s)" %
          (delay, title_mapped - started))
    check(2.7 <= delay <= 6.0, "the work window came %.2f s after the title window" % delay)
    check(program.visible(TITLE) is None, "the title window stayed up")
    wait_for(lambda: program.centred(work), 2, "the work window is not centred: %s" %
             (program.geometry(work),))
    (_, _, width, height), _ = program.geometry(work)
    time.sleep(0.3)

    shot = program.shot(work)
    program.menu_height = find_menu_height(shot)
    check(15 <= program.menu_height <= 40, "menu bar %d px high" % program.menu_height)
    check(height - program.menu_height == 467 and width == 804,
          "client area %dx%d below the menu bar" % (width, height - program.menu_height))
    items = find_menu_items(shot, program.menu_height)
    check(len(items) == 7, "menu bar captions at %s" % items)
    mh = program.menu_height
    square = cell_colour(shot, TILES[25], mh)
    check(square[2] > square[0] + 30, "the cells do not start light blue: %s" % (square,))
    white = lambda p: p == (255, 255, 255)
    check(count(shot, PANEL4, mh, white) == 0, "Panel4 is not empty at start")

    def item_centre(index):
        return ((items[index][0] + items[index][1]) // 2, mh // 2)

    program.click(work, *item_centre(0))  # "Сложение" opens and selects addition
    check(count(program.shot(work), PANEL4, mh, white) > 20, "Panel4 does not name addition")
    program.key(work, "1")  # "&1 уровень" by its accelerator
    program.click(work, *item_centre(4))  # "Старт"

    shot = program.shot(work)
    black = lambda p: max(p) < 60
    check(count(shot, PANEL5, mh, black) > 50, "Panel5 shows no expression")
    for cell, expected in ((1, RED), (2, RED), (3, square), (13, RED)):
        colour = cell_colour(shot, FIRST_BOARD_CELL[cell], mh)
        check(near(colour, expected), "Image%d shows %s after Start" % (cell, colour))

    for tile in (25, 26, 27):
        program.click_client(work, TILES[tile][0] + 20, TILES[tile][1] + 20)
    shot = program.shot(work)
    for tile, expected in ((25, RED), (26, RED), (27, RED), (28, square)):
        colour = cell_colour(shot, TILES[tile], mh)
        check(near(colour, expected), "Image%d shows %s after the taps" % (tile, colour))

    pink = lambda p: near(p, (255, 0, 128), 30)
    check(count(shot, PANEL1, mh, pink) == 0, "Panel1 shows a mark before the end")
    program.click_client(work, OK_BUTTON[0] + 37, OK_BUTTON[1] + 12)
    shot = program.shot(work)
    check(count(shot, PANEL1, mh, pink) > 200, "Panel1 shows no mark after the last answer")
    for cell, place in ((25, TILES[25]), (1, FIRST_BOARD_CELL[1]), (2, FIRST_BOARD_CELL[2])):
        colour = cell_colour(shot, place, mh)
        check(near(colour, GREEN), "Image%d is not blanked: %s" % (cell, colour))
    check(near(cell_colour(shot, FIRST_BOARD_CELL[3], mh), square), "Image3 was blanked")
    before_question = shot.pixels

    program.key(work, "alt+F4")
    confirm = wait_for(lambda: program.visible("Confirm"), 5, "Alt+F4 asked no question")
    program.key(confirm, "n")
    wait_for(lambda: program.visible("Confirm") is None, 5, "No did not close the question")
    check(program.process.poll() is None, "the program ended on No")
    check(program.visible(WORK) == work, "the work window went away on No")
    time.sleep(0.3)
    check(program.shot(work).pixels == before_question, "No changed the work window")

    program.click(work, *item_centre(5))  # "О программе"
    title = wait_for(lambda: program.visible(TITLE), 5, "About did not show the title window")
    _, again = program.geometry(title)
    check(again[:2] == title_frame[:2], "About showed the title window at %s, not %s" %
          (again[:2], title_frame[:2]))

    program.key(title, "alt+F4")
    deadline = time.monotonic() + 5
    while program.process.poll() is None and time.monotonic() < deadline:
        check(program.visible("Confirm") is None, "closing the title window asked a question")
        time.sleep(0.05)
    check(program.process.poll() is not None, "Alt+F4 on the title window did not end it")
    check(program.process.returncode == 0, "exit code %d" % program.process.returncode)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--fixture", required=True)
    arguments = parser.parse_args()
    binary = os.path.abspath(arguments.program)

    folder = tempfile.mkdtemp(prefix="tikvara-e2e-")
    display = None
    program = None
    try:
        subprocess.run([arguments.fixture, os.path.join(folder, "ris")], check=True)
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        display = Display(runtime)
        program = Program(display, binary, folder)
        play(program)
        print("played a whole run on display %s" % display.name)
        return 0
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    finally:
        if program and program.process.poll() is None:
            program.process.kill()
            program.process.wait()
        if program:
            errors = program.process.stderr.read().decode(errors="replace").strip()
            if errors:
                print("program's stderr:\n" + errors, file=sys.stderr)
        if display:
            display.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
