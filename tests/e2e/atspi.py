#!/usr/bin/python3
"""Plays the real tikvara program through AT-SPI alone, as a screen reader would, on a private
session bus and accessibility bus started here, on an Xvfb display of its own, in the sample
data folder.

Every control is found by its object name, the description of its action "tikvara-name", and
is named for the child («плитка 1», «Ok»), described by nothing; panels are labels named by their
whole captions. The operation, the level and "Старт" are chosen through the menu's actions, the
answer is tapped through the tiles' press actions and given through the Ok button's, and what a
screen reader hears during the question, the notifications shown, is checked in order; the title
window is read after About, and Exit ends the program with exit code 0.

A second run starts a level whose task file is missing, and its message is heard; a third a
question whose operand of 400 digits is no number: "Старт" through AT-SPI
returns within 100 ms while its error box opens, the box is heard and read, and Panel5 gives
assistive technology the whole expression, which it shows cut.
"""

import ctypes
import os
import re
import subprocess
import sys
import time

from display import TITLE, WORK, check, main, stop, wait_for

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
REGISTRY = "/usr/libexec/at-spi2-registryd"
PR_SET_CHILD_SUBREAPER = 36
QUESTION_PICTURE = "ris/1.jpg"
PLACEHOLDER = "ris/icon.jpg"
NAME_ACTION = "tikvara-name"
LONG_OPERAND = "1" * 400
LONG_QUESTION = "1+" + LONG_OPERAND + "=\r\n"
PANELS_AT_START = {1: "", 2: "", 3: "=", 4: "", 5: "", 6: "", 7: "Верно ", 8: "Неверно"}


def bus_name_owned(env, bus, name):
    result = subprocess.run(
        ["dbus-send", "--bus=" + bus, "--print-reply", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
        env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10)
    return b"boolean true" in result.stdout


class Buses:
    """A session bus of the test's own, the accessibility bus that at-spi-bus-launcher starts
    for it, and the registry that lists the applications on that bus."""

    def __init__(self, env):
        self.env = env
        self.session = self.launcher = self.registry = None
        self.address = None

    def start(self):
        # The launcher's own bus daemon outlives the launcher by a moment: as the subreaper this
        # process inherits it and can collect it, instead of leaving it to an init that may not.
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1)
        env = self.env
        self.session = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = self.session.stdout.readline().decode().strip()
        check(address, "the session bus did not start")
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], env=env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.address = wait_for(self.accessibility_address, 10,
                                "at-spi-bus-launcher started no accessibility bus")
        self.registry = subprocess.Popen([REGISTRY], env=dict(env, AT_SPI_BUS_ADDRESS=self.address),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: bus_name_owned(env, self.address, "org.a11y.atspi.Registry"), 10,
                 "at-spi2-registryd did not come up")

    def accessibility_address(self):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"],
            env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10)
        found = re.search(r'string "([^"]+)"', result.stdout.decode())
        return found.group(1) if found else None

    def close(self):
        # The launcher ends the accessibility bus it started.
        for process in (self.registry, self.launcher, self.session):
            stop(process)


def collect_orphans():
    """Waits for the processes this one inherited as subreaper, once its own have been
    stopped."""
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            time.sleep(0.03)
    print("a process inherited from at-spi-bus-launcher did not end", file=sys.stderr)


class Reader:
    """The AT-SPI client: pyatspi over the test's own buses, with what it has heard as a screen
    reader hears it: Orca speaks a notification when it is shown, and of a renamed object only
    the one that has the focus (Qt 6.4 sends the renamed object itself, not its new name, as the
    event's data, so the name is read when the event comes)."""

    def __init__(self, buses):
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = buses.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["AT_SPI_BUS_ADDRESS"] = buses.address
        os.environ["DISPLAY"] = buses.env["DISPLAY"]
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.heard = []  # ("notification", text), ("focus", role, name), ("window", role, name)
        pyatspi.Registry.registerEventListener(self.on_shown, "object:state-changed:showing")
        pyatspi.Registry.registerEventListener(self.on_focused, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(self.on_activated, "window:activate")

    def on_shown(self, event):
        if event.detail1 and event.source.getRoleName() == "notification":
            self.heard.append(("notification", event.source.name))

    def on_focused(self, event):
        if event.detail1:
            self.heard.append(("focus", event.source.getRoleName(), event.source.name))

    def on_activated(self, event):
        self.heard.append(("window", event.source.getRoleName(), event.source.name))

    def notifications(self):
        self.pump()
        return [entry[1] for entry in self.heard if entry[0] == "notification"]

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def application(self, name="tikvara"):
        self.pump()
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            child = desktop.getChildAtIndex(index)
            if child is not None and child.name == name:
                return child
        return None

    def has_state(self, accessible, state):
        return accessible.getState().contains(state)

    def actions(self, accessible):
        try:
            action = accessible.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(index) for index in range(action.nActions)]

    def act(self, accessible, name, answered=True):
        """Runs the named action; one that ends the program may go unanswered."""
        action = accessible.queryAction()
        names = [action.getName(index) for index in range(action.nActions)]
        what = "%s %r" % (accessible.getRoleName(), accessible.name)
        check(name in names, "%s offers %s, not %s" % (what, names, name))
        done = action.doAction(names.index(name))
        check(done or not answered, "%s refused %s" % (what, name))


def descendants(accessible):
    for position in range(accessible.childCount):
        child = accessible.getChildAtIndex(position)
        if child is not None:
            yield child
            yield from descendants(child)


def spoken(expression):
    """A question as the program tells it to a screen reader, its signs in words."""
    words = {"+": " плюс ", "-": " минус ", "*": " умножить на ", ":": " разделить на ",
             "=": " равно "}
    return " ".join("".join(words.get(c, c) for c in expression).split())


def script_name(accessible):
    """The object name of a control of the program, the description of its action
    "tikvara-name"; None for anything else."""
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return None
    for position in range(action.nActions):
        if action.getName(position) == NAME_ACTION:
            return action.getDescription(position)
    return None


def index(accessible):
    """Every control of the program under this one, by its object name."""
    found = {}
    for node in descendants(accessible):
        name = script_name(node)
        if name:
            found.setdefault(name, node)
    return found


def frame(application, name):
    def find():
        for position in range(application.childCount):
            child = application.getChildAtIndex(position)
            if child is not None and child.name == name:
                return child
        return None

    return wait_for(find, 10, "no window %r" % name)


def panel_reads(found, number, caption):
    """Waits for the text panel Panel<number> to read caption, as a screen reader hears it."""
    panel = found["Panel%d" % number]
    wait_for(lambda: panel.name == caption, 5,
             "Panel%d reads %r, not %r" % (number, panel.name, caption))


def start_level_one(reader, found):
    """Addition and its first level through the menu's actions, then «Старт», whose action
    returns within 100 ms: the item runs from the program's event loop."""
    reader.act(found["N1"], "ShowMenu")
    wait_for(lambda: found["Panel4"].name == "Сложение", 5, "the drop-down selected no addition")
    levels = index(found["N1"])
    reader.act(levels["N11"], "Press")
    wait_for(lambda: reader.has_state(found["N5"], reader.pyatspi.STATE_SENSITIVE), 5,
             "the level enabled no Start")
    started = time.monotonic()
    reader.act(found["N5"], "Press")
    return time.monotonic() - started


def play(reader, program):
    application = wait_for(reader.application, 15, "tikvara did not appear on the AT-SPI bus")
    states = reader.pyatspi
    work = frame(application, WORK)
    wait_for(lambda: reader.has_state(work, states.STATE_SHOWING), 15,
             "the work window did not show")
    found = index(work)

    def becomes(accessible, value, seconds=5):
        wait_for(lambda: accessible.name == value, seconds, "%s %r, not %r" % (
            accessible.getRoleName(), accessible.name, value))

    # Named for the child and described by nothing that a screen reader would read out.
    for number, caption in PANELS_AT_START.items():
        accessible = found["Panel%d" % number]
        check(accessible.getRoleName() == "label" and accessible.name == caption,
              "Panel%d is a %s named %r" % (number, accessible.getRoleName(), accessible.name))
    for cell in range(1, 49):
        accessible = found.get("Image%d" % cell)
        check(accessible is not None, "no control Image%d" % cell)
        tile = cell >= 25
        check(("Press" in reader.actions(accessible)) == tile,
              "Image%d offers %s" % (cell, reader.actions(accessible)))
    for name, heard_as in (("Image1", "первое число, картинка 1"),
                         ("Image24", "второе число, картинка 12"), ("Image25", "плитка 1"),
                         ("Image32", "плитка 5"), ("Image48", "плитка 24"), ("BitBtn1", "Ok"),
                         ("N5", "Старт"), ("N1", "Сложение")):
        check(found[name].name == heard_as, "%s is named %r" % (name, found[name].name))
    described = [name for name, node in found.items() if node.description]
    check(not described, "described to the screen reader: %s" % described)
    ok = found["BitBtn1"]
    check(ok.getRoleName() == "push button" and not reader.has_state(ok, states.STATE_SENSITIVE)
          and "Press" not in reader.actions(ok), "the Ok button can be pressed before Start")

    start_level_one(reader, found)
    becomes(found["Panel7"], "Верно 0")
    becomes(found["Panel8"], "Неверно 0")
    expression = re.match(r"(\d+)\+(\d+)=$", found["Panel5"].name)
    check(expression, "Panel5 reads %r" % found["Panel5"].name)
    answer = int(expression.group(1)) + int(expression.group(2))
    question = expression.group(0)

    tiles = ["Image%d" % cell for cell in range(25, 25 + answer)]
    for count, name in enumerate(tiles, 1):
        reader.act(found[name], "Press")
        wait_for(lambda: str(count) in reader.notifications(), 5,
                 "tap %d was not told: %s" % (count, reader.notifications()))
    wait_for(lambda: "Press" in reader.actions(ok), 5, "Start did not enable the Ok button")
    reader.act(ok, "Press")
    becomes(found["Panel7"], "Верно 1")
    check(found["Panel8"].name == "Неверно 0", "a right answer counted as wrong")
    praise = found["Panel6"].name
    check(praise, "no word of praise")
    following = found["Panel5"].name
    told = "%s Верно 1. %s" % (praise, spoken(following))
    wait_for(lambda: told in reader.notifications(), 5,
             "Ok was not told as %r: %s" % (told, reader.notifications()))
    heard = reader.notifications()
    one_question = ["Неверно 0. Верно 0. %s" % spoken(question)] + \
        [str(count) for count in range(1, answer + 1)] + [told]
    check(heard == one_question, "during one question the listener heard %s, not %s" %
          (heard, one_question))
    print("heard during one question: %s" % heard)

    reader.act(ok, "Press")  # no tile tapped: a wrong answer
    becomes(found["Panel8"], "Неверно 1")
    check(found["Panel7"].name == "Верно 1", "a wrong answer changed the right count")
    wait_for(lambda: reader.notifications()[-1].endswith(
        "Неверно 1. %s" % spoken(found["Panel5"].name)),
             5, "the wrong answer was not told: %s" % reader.notifications()[-1:])

    reader.act(found["N6"], "Press")
    title = frame(application, TITLE)
    wait_for(lambda: reader.has_state(title, states.STATE_SHOWING), 5,
             "About did not show the title window")
    lines = [node.name for node in descendants(title) if node.getRoleName() == "label"]
    check("\"Тиквара\"" in lines and "для дошкольников и школьников" in lines,
          "the title window reads %s" % lines)
    bars = [node for node in descendants(title) if node.getRoleName() == "progress bar"]
    check(len(bars) == 1 and bars[0].queryValue().currentValue == 100,
          "the title window's bar is not full")

    reader.act(found["N7"], "Press", answered=False)
    wait_for(lambda: program.poll() is not None, 5, "Exit did not end the program")
    check(program.returncode == 0, "exit code %d" % program.returncode)


def missing_file(reader, program):
    """«Старт» without the task file: the message is told with the counts."""
    application = wait_for(reader.application, 15, "tikvara did not appear on the AT-SPI bus")
    work = frame(application, WORK)
    wait_for(lambda: reader.has_state(work, reader.pyatspi.STATE_SHOWING), 15,
             "the work window did not show")
    start_level_one(reader, index(work))
    told = "Неверно 0. Верно 0. Файл не найден!"
    wait_for(lambda: told in reader.notifications(), 5,
             "the missing file was told as %s" % reader.notifications())
    stop(program)


def box_after_start(reader, program):
    """«Старт» on a question whose operand is no number: the action returns at once and the
    error box opens after it; the expression is read whole, and the box is heard."""
    application = wait_for(reader.application, 15, "tikvara did not appear on the AT-SPI bus")
    work = frame(application, WORK)
    wait_for(lambda: reader.has_state(work, reader.pyatspi.STATE_SHOWING), 15,
             "the work window did not show")
    found = index(work)
    took = start_level_one(reader, found)
    check(took < 0.1, "«Старт» through AT-SPI took %.3f s" % took)

    def box():
        for position in range(application.childCount):
            child = application.getChildAtIndex(position)
            if child is not None and child.getRoleName() in ("alert", "dialog"):
                return child
        return None

    opened = wait_for(box, 5, "Start opened no error box")
    texts = [node.name for node in descendants(opened)]
    check(any(LONG_OPERAND in text for text in texts), "the box reads %s" % texts)
    reader.pump()
    check(any(entry[0] == "window" and entry[2] == opened.name for entry in reader.heard),
          "the box's window was not activated: %s" % reader.heard)
    whole = found["Panel5"].name
    check(whole == LONG_QUESTION.rstrip(), "Panel5 reads %r to assistive technology" % whole[:40])
    check(found["Panel5"].queryText().getText(0, -1) == whole, "Panel5's text is not its name")
    buttons = [node for node in descendants(opened) if node.getRoleName() == "push button"]
    check(len(buttons) == 1, "the box has %d buttons" % len(buttons))
    reader.act(buttons[0], "Press")
    wait_for(lambda: box() is None, 5, "the box did not close")
    check(program.poll() is None, "the program ended with the box")
    return took


def test(session, arguments):
    # Last of all, once the X server and the buses have been stopped.
    session.on_close(collect_orphans)
    display = session.display((1024, 768), window_manager=False)
    buses = Buses(dict(display.env))
    session.on_close(buses.close)
    buses.start()
    reader = Reader(buses)
    env = dict(buses.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = session.start([arguments.program], cwd=os.path.abspath(arguments.data), env=env)
    play(reader, program)

    folder = os.path.join(session.folder, "empty")
    os.makedirs(os.path.join(folder, "ris"))
    missing_file(reader, session.start([arguments.program], cwd=folder, env=env))

    folder = os.path.join(session.folder, "operand")
    os.makedirs(os.path.join(folder, "ris"))
    with open(os.path.join(folder, "ris", "slog.plv"), "wb") as task:
        task.write(b"\xb91\r\n" + LONG_QUESTION.encode())
    del reader.heard[:]
    program = session.start([arguments.program], cwd=folder, env=env)
    took = box_after_start(reader, program)
    return ("played a run through AT-SPI on display %s; «Старт» opening a box returned in "
            "%.1f ms" % (display.name, took * 1000))


if __name__ == "__main__":
    main("tikvara-atspi-", test, data="the folder that holds ris/")
