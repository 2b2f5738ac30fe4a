#!/usr/bin/python3
"""Plays the real tikvara program through AT-SPI alone, as a screen reader would, on a private
session bus and accessibility bus started here, on an Xvfb display of its own, in the sample
data folder.

Panels are read as labels named by their captions and described by their control names; cells
are named by their control names and described by the picture file they show; the operation,
the level and "Старт" are chosen through the menu's actions; the answer is tapped through the
tiles' press actions and given through the Ok button's; the title window is read after About,
and Exit ends the program with exit code 0.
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
    """The AT-SPI client: pyatspi over the test's own buses, with the events it has seen."""

    def __init__(self, buses):
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = buses.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["AT_SPI_BUS_ADDRESS"] = buses.address
        os.environ["DISPLAY"] = buses.env["DISPLAY"]
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.renamed = []
        pyatspi.Registry.registerEventListener(self.on_renamed,
                                               "object:property-change:accessible-name")

    def on_renamed(self, event):
        # Qt sends the renamed object itself, not its new name, as the event's data.
        self.renamed.append((event.source.description, event.source.name))

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def application(self):
        self.pump()
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            child = desktop.getChildAtIndex(index)
            if child is not None and child.name == "tikvara":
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


def index(accessible):
    """Every accessible under this one: panels by their descriptions (their control names),
    everything else by its name."""
    found = {}
    for node in descendants(accessible):
        key = node.description if re.fullmatch(r"Panel\d", node.description) else node.name
        found.setdefault(key, node)
    return found


def frame(application, name):
    def find():
        for position in range(application.childCount):
            child = application.getChildAtIndex(position)
            if child is not None and child.name == name:
                return child
        return None

    return wait_for(find, 10, "no window %r" % name)


def play(reader, program):
    application = wait_for(reader.application, 15, "tikvara did not appear on the AT-SPI bus")
    states = reader.pyatspi
    work = frame(application, WORK)
    wait_for(lambda: reader.has_state(work, states.STATE_SHOWING), 15,
             "the work window did not show")
    found = index(work)

    def panel(number):
        return found["Panel%d" % number]

    def becomes(accessible, what, value, seconds=5):
        read = {"name": lambda: accessible.name, "description": lambda: accessible.description}
        wait_for(lambda: read[what]() == value, seconds, "%s %r: %s %r, not %r" % (
            accessible.getRoleName(), accessible.name, what, read[what](), value))

    for number, caption in PANELS_AT_START.items():
        accessible = panel(number)
        check(accessible.getRoleName() == "label" and accessible.name == caption,
              "Panel%d is a %s named %r" % (number, accessible.getRoleName(), accessible.name))
    for cell in range(1, 49):
        accessible = found.get("Image%d" % cell)
        check(accessible is not None, "no accessible named Image%d" % cell)
        check(accessible.description == "", "Image%d describes %r while it shows the built-in "
              "square" % (cell, accessible.description))
        tile = cell >= 25
        check(("Press" in reader.actions(accessible)) == tile,
              "Image%d offers %s" % (cell, reader.actions(accessible)))
    ok = found["Ok"]
    check(ok.getRoleName() == "push button" and not reader.has_state(ok, states.STATE_SENSITIVE)
          and "Press" not in reader.actions(ok), "the Ok button can be pressed before Start")

    addition = found["Сложение"]
    reader.act(addition, "ShowMenu")
    becomes(panel(4), "name", "Сложение")
    levels = index(addition)
    reader.act(levels["1 уровень"], "Press")
    start = found["Старт"]
    wait_for(lambda: reader.has_state(start, states.STATE_SENSITIVE), 5,
             "the level enabled no Start")
    reader.act(start, "Press")
    becomes(panel(7), "name", "Верно 0")
    becomes(panel(8), "name", "Неверно 0")

    expression = re.match(r"(\d+)\+(\d+)=", panel(5).name)
    check(expression, "Panel5 reads %r" % panel(5).name)
    first, second = int(expression.group(1)), int(expression.group(2))
    for board, count in ((1, first), (13, second)):
        for cell in range(board, board + 12):
            shown = QUESTION_PICTURE if cell < board + count else ""
            check(found["Image%d" % cell].description == shown, "Image%d describes %r for %s" %
                  (cell, found["Image%d" % cell].description, panel(5).name))

    tiles = ["Image%d" % cell for cell in range(25, 25 + first + second)]
    for name in tiles:
        reader.act(found[name], "Press")
    for name in tiles:
        becomes(found[name], "description", QUESTION_PICTURE)
    check(found["Image%d" % (25 + first + second)].description == "",
          "a tile not pressed shows a picture")

    del reader.renamed[:]
    wait_for(lambda: "Press" in reader.actions(ok), 5, "Start did not enable the Ok button")
    reader.act(ok, "Press")
    becomes(panel(7), "name", "Верно 1")
    check(panel(8).name == "Неверно 0", "a right answer counted as wrong")
    check(panel(6).name, "no word of praise")
    becomes(found[tiles[0]], "description", PLACEHOLDER)

    def told(number, caption):
        reader.pump()
        return ("Panel%d" % number, caption) in reader.renamed

    wait_for(lambda: told(7, "Верно 1"), 5, "no event told that Panel7 now reads \"Верно 1\"")

    reader.act(ok, "Press")  # no tile tapped: a wrong answer
    becomes(panel(8), "name", "Неверно 1")
    check(panel(7).name == "Верно 1", "a wrong answer changed the right count")

    reader.act(found["О программе"], "Press")
    title = frame(application, TITLE)
    wait_for(lambda: reader.has_state(title, states.STATE_SHOWING), 5,
             "About did not show the title window")
    lines = [node.name for node in descendants(title) if node.getRoleName() == "label"]
    check("\"Тиквара\"" in lines and "для дошкольников и школьников" in lines,
          "the title window reads %s" % lines)
    bars = [node for node in descendants(title) if node.getRoleName() == "progress bar"]
    check(len(bars) == 1 and bars[0].queryValue().currentValue == 100,
          "the title window's bar is not full")

    reader.act(found["Выход"], "Press", answered=False)
    wait_for(lambda: program.poll() is not None, 5, "Exit did not end the program")
    check(program.returncode == 0, "exit code %d" % program.returncode)


def test(session, arguments):
    # Last of all, once the X server and the buses have been stopped.
    session.on_close(collect_orphans)
    display = session.display((1024, 768), window_manager=False)
    buses = Buses(dict(display.env))
    session.on_close(buses.close)
    buses.start()
    reader = Reader(buses)
    program = session.start([arguments.program], cwd=os.path.abspath(arguments.data),
                            env=dict(buses.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    play(reader, program)
    return "played a run through AT-SPI on display %s" % display.name


if __name__ == "__main__":
    main("tikvara-atspi-", test, data="the folder that holds ris/")
