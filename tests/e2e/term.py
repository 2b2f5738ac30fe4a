#!/usr/bin/python3
"""A term of lessons made in the real teacher's window, tikvara-teacher, on its own Xvfb display
with openbox, from its shortcuts and dialogs alone, as a teacher at the keyboard makes it; then
one of its levels played to its mark in the child's program that the window starts.

The first start makes the teacher's own lessons folder from a class's lessons (a copy of the
samples under $XDG_DATA_DIRS). Then, for each of the four task files, «Составить вопросы…»
(Ctrl+M) makes «все три уровня» of ten questions and Ctrl+S saves them; «Фото к вопросам…»
(Ctrl+Shift+P) puts nine photos, chosen together in one file dialog, on the questions; the lesson
view (Ctrl+L) shows a level; «Попробовать» (Ctrl+R) starts the child's program. Every key chord
and every typed field counts as one of the teacher's actions, and a term may take at most 40.

On disk every level of the four task files holds ten distinct questions that compute right, in
CP1251, and the pictures 1.jpg to 9.jpg are the photos fitted to a cell, the class's pictures
kept as versions. The child plays the third division level by clicks: each question shows the
photo the teacher put on it, every answer is right, and the mark is 12, read through AT-SPI.
"""

import os
import re
import shutil
import time

from atspi import Buses, Reader, collect_orphans, frame, index, panel_reads
from display import (CELL_SIZE, OK_BUTTON, WORK, Window, cell_place, check, main, near, wait_for,
                     wait_for_menu)

SCREEN = (1366, 768)
MOST_ACTIONS = 40
TASK_FILES = ("slog.plv", "vuch.plv", "umnog.plv", "delen.plv")  # the window's order
SIGNS = ("+", "-", "*", ":")
# Square, so that a cell shows the photo alone; far from each other, the placeholder and the
# boards' background.
PHOTOS = ((220, 30, 30), (30, 160, 40), (30, 60, 220), (230, 210, 20), (200, 30, 200),
          (20, 200, 200), (240, 130, 20), (110, 40, 160), (250, 250, 250))
PLAYED = 3, "3"  # the division file, its third level


class Teacher:
    """The teacher at the keyboard: each chord and each typed field is one action."""

    def __init__(self, display):
        self.display = display
        self.actions = []

    def act(self, window, what, *command):
        self.actions.append(what)
        self.display.run("xdotool", "windowactivate", "--sync", str(window))
        self.display.run("xdotool", *command)
        time.sleep(0.2)

    def key(self, window, chord):
        self.act(window, chord, "key", chord)

    def type(self, window, text):
        self.act(window, "type %r" % text, "type", "--delay", "20", text)


def write_photo(path, colour):
    with open(path, "wb") as out:
        out.write(b"P6\n60 60\n255\n" + bytes(colour) * 3600)


def read_levels(path):
    """The task file's levels as the program reads them: CP1251, a section after «№N» up to the
    first empty line."""
    with open(path, "rb") as task:
        data = task.read()
    check(b"\xb9" in data, "%s holds no «№» in CP1251" % path)
    lines = data.decode("cp1251").replace("\r\n", "\n").split("\n")
    levels = {}
    for at, line in enumerate(lines):
        if re.fullmatch("№[123]", line) and line[1] not in levels:
            end = lines.index("", at) if "" in lines[at:] else len(lines)
            levels[line[1]] = lines[at + 1:end]
    return levels


def right(sign, first, second):
    return {"+": first + second, "-": first - second, "*": first * second,
            ":": first // second if second and first % second == 0 else None}[sign]


def check_term(ris):
    for name, sign in zip(TASK_FILES, SIGNS):
        levels = read_levels(os.path.join(ris, name))
        check(sorted(levels) == ["1", "2", "3"], "%s has the levels %s" % (name, sorted(levels)))
        for digit, questions in levels.items():
            where = "%s, level %s" % (name, digit)
            check(len(questions) == 10, "%s holds %d questions" % (where, len(questions)))
            check(len(set(questions)) == 10, "%s repeats a question: %s" % (where, questions))
            for question in questions:
                found = re.fullmatch(r"(\d+)%s(\d+)=(\d+)" % re.escape(sign), question)
                check(found, "%s: %r is no question" % (where, question))
                first, second, result = (int(v) for v in found.groups())
                check(right(sign, first, second) == result and 0 <= result <= 24,
                      "%s: %r is wrong" % (where, question))


def check_pictures(lessons, classes):
    for number in range(1, len(PHOTOS) + 1):
        name = "%d.jpg" % number
        with open(os.path.join(lessons, "ris", name), "rb") as picture:
            data = picture.read()
        with open(os.path.join(classes, "ris", name), "rb") as old:
            check(data[:2] == b"\xff\xd8" and data != old.read(),
                  "ris/%s is not the photo written as a JPEG" % name)
        kept = os.path.join(lessons, "versions", "ris", name)
        check(os.path.isdir(kept) and os.listdir(kept), "the class's %s was not kept" % name)


def make_term(display, teacher, lessons, photos):
    window = wait_for(lambda: display.visible("Тиквара: задания — ваши уроки"), 20,
                      "the teacher's window did not open the teacher's own lessons")
    check(os.path.isfile(os.path.join(lessons, "ris", "slog.plv")),
          "the first start made no lessons folder")
    time.sleep(1)
    for document, name in enumerate(TASK_FILES):
        path = os.path.join(lessons, "ris", name)
        before = open(path, "rb").read()
        if document > 0:  # the maker starts on the addition file
            teacher.key(window, "ctrl+Tab")
        teacher.key(window, "ctrl+m")
        dialog = wait_for(lambda: display.visible("Составить вопросы"), 10,
                          "Ctrl+M opened no maker for %s" % name)
        teacher.key(dialog, "End")  # «все три уровня», the level list's last
        teacher.key(dialog, "Return")
        wait_for(lambda: display.visible("Составить вопросы") is None, 10,
                 "the maker for %s did not close" % name)
        teacher.key(window, "ctrl+s")
        wait_for(lambda: open(path, "rb").read() != before, 10, "%s was not saved" % name)

    teacher.key(window, "ctrl+shift+p")
    chooser = wait_for(lambda: display.visible("Фото для вопроса 1.*"), 10,
                       "Ctrl+Shift+P opened no file dialog")
    teacher.type(chooser, " ".join('"%s"' % name for name in photos))
    teacher.key(chooser, "Return")
    wait_for(lambda: display.visible("Фото для вопроса 1.*") is None, 10,
             "the file dialog did not close")

    teacher.key(window, "ctrl+l")
    chooser = wait_for(lambda: display.visible("Показать урок"), 10, "Ctrl+L asked no level")
    teacher.key(chooser, "Return")
    view = wait_for(lambda: display.visible(".*, 1 уровень"), 10, "no lesson view")
    teacher.key(view, "Escape")
    wait_for(lambda: display.visible(".*, 1 уровень") is None, 10, "the view did not close")
    return window


def play(display, reader, questions):
    """Plays the level to its mark by clicks, each question checked for its photo."""
    work = wait_for(lambda: display.visible(WORK), 20, "«Попробовать» started no program")
    _, menu_height, _ = wait_for_menu(display, work)
    application = wait_for(reader.application, 15, "tikvara did not appear on the AT-SPI bus")
    found = index(frame(application, WORK))

    def reads(number, caption):
        panel_reads(found, number, caption)

    def keys(*typed):
        display.run("xdotool", "windowactivate", "--sync", str(work))
        for key in typed:
            display.run("xdotool", "key", "--delay", "60", key)

    keys("alt", "Right", "Right", "Right", "Down", PLAYED[1])
    reads(4, "Деление")
    keys("alt", "Right", "Right", "Right", "Right", "Return")
    for number, question in enumerate(questions, 1):
        expression, answer = question.split("=")
        reads(5, expression + "=")
        photo = PHOTOS[max(0, number - 2)]  # questions 1 and 2 show 1.jpg, n shows n - 1
        x, y = cell_place(1)
        shown = Window(display.shot(work), menu_height).at(x + CELL_SIZE // 2, y + CELL_SIZE // 2)
        check(near(shown, photo), "question %d shows %s, not the photo %s" %
              (number, shown, photo))
        for tile in range(25, 25 + int(answer)):
            x, y = cell_place(tile)
            display.click(work, x + CELL_SIZE // 2, y + CELL_SIZE // 2 + menu_height)
            time.sleep(0.05)
        display.click(work, OK_BUTTON[0] + OK_BUTTON[2] // 2,
                      OK_BUTTON[1] + OK_BUTTON[3] // 2 + menu_height)
        reads(7, "Верно %d" % number)
    reads(8, "Неверно 0")
    reads(1, "12")
    return work


def end(pid):
    try:
        os.kill(pid, 15)
    except ProcessLookupError:
        pass


def test(session, arguments):
    session.on_close(collect_orphans)
    home = os.path.join(session.folder, "home")
    shares = os.path.join(session.folder, "share")
    classes = os.path.join(shares, "tikvara")
    shutil.copytree(os.path.join(arguments.data, "ris"), os.path.join(classes, "ris"))
    os.makedirs(home)
    photos = ["photo%d.ppm" % number for number in range(1, len(PHOTOS) + 1)]
    for name, colour in zip(photos, PHOTOS):
        write_photo(os.path.join(home, name), colour)
    lessons = os.path.join(home, ".local", "share", "tikvara")

    display = session.display(SCREEN)
    buses = Buses(dict(display.env))
    session.on_close(buses.close)
    buses.start()
    env = dict(buses.env, HOME=home, XDG_DATA_DIRS=shares, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               PATH=os.path.dirname(arguments.program) + os.pathsep + os.environ["PATH"])
    env.pop("XDG_DATA_HOME", None)
    teacher = Teacher(display)
    teacher.actions.append("start «Тиквара: задания»")
    session.start([arguments.teacher], env=env)
    window = make_term(display, teacher, lessons, photos)
    # Listening from here on, when only the child's program comes to the bus.
    reader = Reader(buses)
    teacher.key(window, "ctrl+r")
    check(len(teacher.actions) <= MOST_ACTIONS, "the term took %d actions: %s" %
          (len(teacher.actions), teacher.actions))
    check_term(os.path.join(lessons, "ris"))
    check_pictures(lessons, classes)

    questions = read_levels(os.path.join(lessons, "ris", TASK_FILES[PLAYED[0]]))[PLAYED[1]]
    work = play(display, reader, questions)
    # Started by the teacher's window on its own, so ended here by the id its window gives.
    child = int(display.run("xdotool", "getwindowpid", str(work)))
    session.on_close(lambda: end(child))
    return "a term of 4 x 3 x 10 questions with 9 photos in %d actions: %s; played to 12" % (
        len(teacher.actions), ", ".join(teacher.actions))


if __name__ == "__main__":
    main("tikvara-term-", test, teacher="the tikvara-teacher binary",
         data="the folder that holds the samples' ris/")
