#!/usr/bin/python3
"""A class's lessons that the teacher may not write, opened in the real teacher's window on its
own Xvfb display with openbox: the window says whose they are and why they are read-only, offers
no save, and what the teacher tries from the keyboard and the mouse writes nothing.

The class's folder is a copy of the samples whose folders and files have no write permission;
run as root, the window runs without the capabilities that pass over permissions, as any
teacher's account would. The title says «уроки класса» and the status bar why, read through
AT-SPI; the four save buttons and the actions that write are disabled. Then the teacher types
into the addition file and presses Ctrl+S, Ctrl+M, Ctrl+Shift+F, Ctrl+Shift+P and Ctrl+Shift+I:
the text stays as it was and no dialog opens. A question chosen on the pictures page, which
would take a photo, is refused with the same reason in an error box. After the draft's delay
the window closes with exit status 0, and the class's folder and the one it stands in hold the
same names and bytes as before.
"""

import os
import shutil
import subprocess
import sys
import time

from atspi import Buses, Reader, collect_orphans, descendants
from display import check, main, wait_for

SCREEN = (1366, 768)
CAPTION = "Тиквара: задания — уроки класса"
WHY = "только для чтения"
# Root meets permissions like anyone without these.
UNPRIVILEGED = ["setpriv", "--inh-caps=-all", "--bounding-set=-dac_override,-dac_read_search",
                "--"]
WRITING = ("Исправить, что можно", "Фото к вопросам…", "Составить вопросы…", "Взять уроки…",
           "Фото для следующего вопроса…", "Заменить заглушку…")
SKIPPED = 77


def snapshot(folder):
    """Every name under the folder with its bytes."""
    found = {}
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(root, name)
            found[os.path.relpath(path, folder)] = (
                open(path, "rb").read() if os.path.isfile(path) else None)
    return found


def make_read_only(folder):
    for root, _, files in os.walk(folder):
        for name in files:
            os.chmod(os.path.join(root, name), 0o444)
        os.chmod(root, 0o555)


def make_writable(folder):
    """So that the session's folder can be removed by an account without root's rights."""
    for root, _, _ in os.walk(folder):
        os.chmod(root, 0o755)


def controls(app, role):
    return [node for node in descendants(app) if node.getRoleName() == role]


def click(display, reader, node):
    """A click in the middle of a control, where AT-SPI says it is on the screen."""
    x, y, w, h = node.queryComponent().getExtents(reader.pyatspi.DESKTOP_COORDS)
    display.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
    time.sleep(0.3)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def test(session, arguments):
    session.on_close(collect_orphans)
    shares = os.path.join(session.folder, "share")
    classes = os.path.join(shares, "tikvara")
    shutil.copytree(os.path.join(arguments.data, "ris"), os.path.join(classes, "ris"))
    make_read_only(classes)
    session.on_close(lambda: make_writable(classes))
    wrapper = UNPRIVILEGED if os.geteuid() == 0 else []
    probe = subprocess.run(wrapper + ["touch", os.path.join(classes, "ris", "probe")],
                           stderr=subprocess.DEVNULL)
    if probe.returncode == 0:
        print("cannot take the right to write from this account here")
        sys.exit(SKIPPED)
    home = os.path.join(session.folder, "home")
    os.makedirs(home)
    before = snapshot(shares)
    with open(os.path.join(classes, "ris", "slog.plv"), "rb") as task:
        addition = task.read().decode("cp1251").replace("\r\n", "\n")

    display = session.display(SCREEN)
    buses = Buses(dict(display.env))
    session.on_close(buses.close)
    buses.start()
    reader = Reader(buses)
    env = dict(buses.env, HOME=home, XDG_DATA_DIRS=shares, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("XDG_DATA_HOME", None)
    process = session.start(wrapper + [arguments.teacher, classes], env=env)
    window = wait_for(lambda: display.visible(CAPTION), 20, "the window did not open the "
                      "class's lessons as theirs")
    app = wait_for(lambda: reader.application("tikvara-teacher"), 15,
                   "the window is not on the AT-SPI bus")
    sensitive = reader.pyatspi.STATE_SENSITIVE

    bar = wait_for(lambda: controls(app, "status bar"), 10, "no status bar")[0]
    check(WHY in bar.name and os.path.join(classes, "ris") in bar.name,
          "the status bar says %r" % bar.name)
    buttons = controls(app, "push button")
    saves = [b for b in buttons if b.name == "Сохранить"]
    check(len(saves) == 4 and not any(reader.has_state(b, sensitive) for b in saves),
          "the save buttons can be pressed")
    for name in WRITING:
        found = [b for b in buttons if b.name == name]
        check(found and not reader.has_state(found[0], sensitive), "«%s» can be pressed" % name)

    def keys(*typed):
        display.run("xdotool", "windowactivate", "--sync", str(window))
        for key in typed:
            display.run("xdotool", "key", "--delay", "80", key)
        time.sleep(0.3)

    keys("ctrl+Tab")
    display.click(window, 200, 300)  # into the addition file's text
    display.run("xdotool", "type", "--delay", "50", "57")
    keys("ctrl+s", "ctrl+m", "ctrl+shift+f", "ctrl+shift+p", "ctrl+shift+i")
    time.sleep(1)
    shown = display.run("xdotool", "search", "--onlyvisible", "--pid", str(process.pid),
                        check_rc=False).split()
    check(len(shown) == 1, "the keys opened %d windows" % (len(shown) - 1))
    editor = [node for node in controls(app, "text") if node.name == "Задания: Сложение"][0]
    check(text_of(editor) == addition, "the addition file's text changed")

    # On the pictures page, its first question chosen with the mouse and taken with Enter.
    click(display, reader, [node for node in controls(app, "page tab")
                            if node.name == "Картинки"][0])
    question = wait_for(lambda: [node for node in descendants(app)
                                 if node.name.startswith("вопрос 1:")], 10,
                        "the pictures page lists no question")[0]
    click(display, reader, question)
    keys("Return")
    box = wait_for(lambda: [node for node in descendants(app)
                            if node.getRoleName() == "label" and WHY in node.name], 10,
                   "choosing a question for a photo was not refused with the reason")
    check(os.path.join(classes, "ris") in box[0].name, "the refusal says %r" % box[0].name)
    display.run("xdotool", "key", "Return")  # to the box, which has the focus
    wait_for(lambda: len(display.run("xdotool", "search", "--onlyvisible", "--pid",
                                     str(process.pid), check_rc=False).split()) == 1, 5,
             "the error box did not close")

    time.sleep(2.5)  # past the moment a draft of anything typed would be written
    keys("alt+F4")
    wait_for(lambda: process.poll() is not None, 10, "the window did not close")
    check(process.returncode == 0, "exit status %d" % process.returncode)
    after = snapshot(shares)
    check(after == before, "written in the class's folder: %s" % sorted(
        name for name in set(after) | set(before) if after.get(name) != before.get(name)))
    return "the class's lessons stayed read-only and unwritten on display %s" % display.name


if __name__ == "__main__":
    main("tikvara-read-only-", test, teacher="the tikvara-teacher binary",
         data="the folder that holds the samples' ris/")
