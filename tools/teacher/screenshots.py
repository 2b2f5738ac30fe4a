#!/usr/bin/python3
"""Photographs the teacher's window at work under a real X server (Xvfb and openbox), on a copy of
the sample data folder with a few faults of the kinds teachers make: the overview, an editor
checking as the teacher types, a photo added as a picture, the safe fixes, the program started
from «Попробовать» and the help page. Writes one PNG of the screen per step and says what it saw.

    tools/teacher/screenshots.py [--build build] [--output /tmp/tikvara-teacher-screenshots]
"""

import argparse
import importlib.machinery
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e"))
import display as x11  # noqa: E402  the X server, the window manager and xwd's screenshots

# The README's screenshot script knows how to write a PNG of anything with a width, a height and
# pixel(x, y), as a screenshot has.
screenshot = importlib.machinery.SourceFileLoader(
    "screenshot", os.path.join(TOP, "scripts", "screenshot")).load_module()

TEACHER = "Тиквара: задания"
SCREEN = (1024, 768)


def make_folder(folder):
    """The samples, with a blank behind a number in addition, a "×" in multiplication saved as
    UTF-8, and one question too many for the pictures in subtraction."""
    shutil.copytree(os.path.join(TOP, "data", "ris"), os.path.join(folder, "ris"))
    ris = os.path.join(folder, "ris")
    with open(os.path.join(ris, "slog.plv"), "rb") as file:
        lines = file.read().split(b"\r\n")
    lines[3] = b"1 + 2=3"
    with open(os.path.join(ris, "slog.plv"), "wb") as file:
        file.write(b"\r\n".join(lines))
    with open(os.path.join(ris, "umnog.plv"), "rb") as file:
        text = file.read().decode("cp1251")
    with open(os.path.join(ris, "umnog.plv"), "wb") as file:
        file.write(text.replace("2*3=6", "2×3=6").encode("utf-8"))
    os.remove(os.path.join(ris, "9.jpg"))


class Picture:
    """Pixels in rows of RGB bytes."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        return tuple(self.rows[y][3 * x:3 * x + 3])


def photo(path):
    """A 640 x 480 "photo": a sky over a field with a red ball, as a PNG."""
    def pixel(x, y):
        if (x - 320) ** 2 + (y - 260) ** 2 < 120 ** 2:
            return (220, 30, 30)
        return (90, 160, 230) if y < 300 else (60, 170, 60)
    rows = [b"".join(bytes(pixel(x, y)) for x in range(640)) for y in range(480)]
    with open(path, "wb") as file:
        file.write(screenshot.png(Picture(640, 480, rows)))


def rows_of(shot):
    return [bytearray(b"".join(bytes(shot.pixel(x, y)) for x in range(shot.width)))
            for y in range(shot.height)]


class Session:
    def __init__(self, display, output):
        self.display = display
        self.output = output
        self.count = 0

    def key(self, *keys):
        self.display.run("xdotool", "key", "--delay", "120", *keys)
        time.sleep(0.6)

    def type(self, text):
        self.display.run("xdotool", "type", "--delay", "60", text)
        time.sleep(0.6)

    def click(self, window, x, y):
        self.display.run("xdotool", "mousemove", "--window", str(window), str(x), str(y),
                         "click", "1")
        time.sleep(0.4)

    def shoot(self, name, what):
        """The screen, each window laid over it from the bottom of the stack up: xwd of the
        root shows a dialog of Qt's, which has a visual of its own, as black."""
        self.count += 1
        root = x11.Shot(self.display.run("xwd", "-silent", "-root"))
        rows = rows_of(root)
        stacking = self.display.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING").decode()
        for window in re.findall(r"0x[0-9a-fA-F]+", stacking.partition("#")[2]):
            info = self.display.run("xwininfo", "-id", window).decode()
            if "IsViewable" not in info:
                continue
            fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
            left, top = int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])
            shot = x11.Shot(self.display.run("xwd", "-silent", "-id", window))
            for y, row in enumerate(rows_of(shot)):
                if 0 <= top + y < root.height:
                    width = min(shot.width, root.width - left)
                    rows[top + y][left * 3:(left + width) * 3] = row[:width * 3]
        path = os.path.join(self.output, "%d-%s.png" % (self.count, name))
        with open(path, "wb") as file:
            file.write(screenshot.png(Picture(root.width, root.height, rows)))
        print("%s: %s" % (path, what))

    def visible(self, name):
        return self.display.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % name,
                                check_rc=False).split()

    def window(self, name, seconds=15):
        def found():
            ids = self.display.run("xdotool", "search", "--onlyvisible", "--name",
                                   "^%s$" % name, check_rc=False).split()
            return int(ids[-1]) if ids else None
        return x11.wait_for(found, seconds, "no window %r" % name)


def run(session, teacher_binary, folder, scratch):
    teacher = subprocess.Popen([teacher_binary, folder], env=session.display.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        window = session.window(TEACHER)
        time.sleep(1.5)
        session.shoot("overview", "the overview of a folder with three faults")

        session.key("ctrl+Tab")
        session.click(window, 200, 300)
        session.key("ctrl+End")
        session.type("7 +x=\n")
        time.sleep(1)
        session.shoot("editor", "«Сложение» after typing «7 +x=»: the findings beside the text")
        session.key("ctrl+s")

        session.key("ctrl+shift+Tab")
        photo(os.path.join(scratch, "photo.png"))
        session.key("alt+Cyrillic_de")
        time.sleep(1)
        session.shoot("add-dialog", "«Добавить картинку…»: the file dialog")
        session.type(os.path.join(scratch, "photo.png"))
        # The first Return may only close the completer's list of names.
        for _ in range(3):
            if not session.visible("Новая картинка"):
                break
            session.key("Return")
        time.sleep(1)
        session.shoot("picture-added", "the photo added as the next picture, 9.jpg")

        session.key("ctrl+shift+f")
        time.sleep(1)
        session.shoot("fixed", "«Исправить, что можно»: what the safe fixes changed")
        session.key("Return")

        session.key("ctrl+r")
        program = session.window("Тиквара", 20)
        time.sleep(4.5)
        session.shoot("tried", "«Попробовать»: the program on the folder being edited")
        pid = session.display.run("xdotool", "getwindowpid", str(program)).strip()
        os.kill(int(pid), signal.SIGTERM)
        time.sleep(0.5)

        session.key("F1")
        session.shoot("help", "the help page, the Russian teacher guide")
    finally:
        x11.stop(teacher)
    errors = teacher.stderr.read().decode(errors="replace").strip()
    if errors:
        print("tikvara-teacher said:\n" + errors)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(TOP, "build"))
    parser.add_argument("--output", default=os.path.join(tempfile.gettempdir(),
                                                         "tikvara-teacher-screenshots"))
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    os.makedirs(arguments.output, exist_ok=True)

    scratch = tempfile.mkdtemp(prefix="tikvara-teacher-shots-")
    display = None
    try:
        folder = os.path.join(scratch, "lessons")
        make_folder(folder)
        home = os.path.join(scratch, "home")
        runtime = os.path.join(scratch, "runtime")
        os.makedirs(home)
        os.mkdir(runtime, 0o700)
        display = x11.Display(runtime, SCREEN)
        # «Попробовать» finds the program on the PATH when it is not installed beside the window.
        display.env.update(HOME=home,
                           PATH=os.path.join(build, "windows") + os.pathsep + os.environ["PATH"])
        run(Session(display, arguments.output),
            os.path.join(build, "tools", "teacher", "tikvara-teacher"), folder, scratch)
        return 0
    except x11.Failure as failure:
        print("screenshots: %s" % failure, file=sys.stderr)
        return 1
    finally:
        if display:
            display.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
