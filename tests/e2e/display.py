"""What the end-to-end tests of the real program share: an Xvfb display of a chosen size with
openbox on it, xwd screenshots read pixel by pixel, the windows' layout, the menu bar found in a
screenshot, polling with a deadline, and the session a test runs in (its folders, its processes,
its exit status)."""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

TITLE = "Pilvono v2.0"  # the title window's caption
WORK = "Тиквара"  # the work window's caption

# The work window's client area below the menu bar, and the places in it, in the layout's pixels.
CLIENT = (804, 467)
PANELS = {  # by number: x, y, width, height
    1: (168, 312, 169, 145),
    2: (224, 136, 65, 89),
    3: (517, 136, 65, 89),
    4: (165, 2, 185, 33),
    5: (96, 36, 329, 57),
    7: (80, 281, 100, 23),
    8: (325, 281, 100, 23),
}
OK_BUTTON = (656, 328, 75, 25)
CELL_SIZE = 41
ANSWER_CELLS = ((25, 26, 27, 28), (32, 31, 30, 29), (33, 34, 35, 36),
                (38, 39, 40, 41), (44, 43, 37, 42), (45, 46, 47, 48))

# The title window's client area and its progress bar.
TITLE_CLIENT = (246, 159)
BAR = (48, 79, 150, 14)


def cell_place(cell):
    """The top-left corner of a cell; cell: 1..48."""
    if cell <= 24:
        index = (cell - 1) % 12
        return ((16 if cell <= 12 else 312) + 48 * (index % 4), 104 + 48 * (index // 4))
    for row, cells in enumerate(ANSWER_CELLS):
        if cell in cells:
            return 600 + 48 * cells.index(cell), 24 + 48 * row
    raise ValueError(cell)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(condition, seconds, message):
    """Polls until the condition gives a true value, which it returns: on two busy cores a fixed
    sleep is either too short or wastes time."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(message)
        time.sleep(0.03)


def stop(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def distance(colour, other):
    return max(abs(a - b) for a, b in zip(colour, other))


def near(colour, expected, tolerance=24):
    return distance(colour, expected) <= tolerance


class Display:
    """Xvfb on a display number it picks itself, and openbox on it when asked for."""

    # What the test's own environment may set that would change how the program shows.
    INHERITED = ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                 "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                 "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI", "QT_ACCESSIBILITY",
                 "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "AT_SPI_BUS_ADDRESS",
                 "DBUS_SESSION_BUS_ADDRESS")

    def __init__(self, runtime, size, window_manager=True):
        self.size = size
        self.wm = None
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % size,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            self.name = ":" + self._number(read_end)
            self.env = dict(os.environ, DISPLAY=self.name, XDG_RUNTIME_DIR=runtime)
            for name in self.INHERITED:
                self.env.pop(name, None)
            if window_manager:
                self._start_window_manager()
        except BaseException:
            self.close()
            raise

    @staticmethod
    def _number(read_end):
        """The display number, which Xvfb writes once it accepts clients."""
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise Failure("Xvfb did not start")
                number += chunk
        return number.decode().strip()

    def _start_window_manager(self):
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

    def visible(self, name):
        """The window of this caption that is mapped, or None."""
        found = self.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % name,
                         check_rc=False).split()
        return int(found[0]) if found else None

    def geometry(self, window):
        """The client area's position and size, and the frame's outer position and size."""
        info = self.run("xwininfo", "-id", str(window)).decode()
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        x, y = int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])
        w, h = int(fields["Width"]), int(fields["Height"])
        extents = self.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS").decode()
        found = extents.split("=")[1].split(",") if "=" in extents else ["0"] * 4
        left, right, top, bottom = (int(v) for v in found)
        return (x, y, w, h), (x - left, y - top, w + left + right, h + top + bottom)

    def client_size(self, window):
        return self.geometry(window)[0][2:]

    def centred(self, window, slack=1):
        """Whether the window's frame stands in the middle of the screen, to slack pixels."""
        _, (x, y, w, h) = self.geometry(window)
        return (abs(x - max(0, (self.size[0] - w) // 2)) <= slack and
                abs(y - max(0, (self.size[1] - h) // 2)) <= slack)

    def shot(self, window):
        return Shot(self.run("xwd", "-silent", "-id", str(window)))

    def click(self, window, x, y):
        """A click at (x, y) in the window's device pixels."""
        self.run("xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1")

    def key(self, window, keys):
        """Keys typed into the window, once it has the focus."""
        self.run("xdotool", "windowactivate", "--sync", str(window))
        self.run("xdotool", "key", keys)

    def close(self):
        stop(self.wm)
        stop(self.xvfb)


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


class Window:
    """A screenshot of the work or title window, read at the layout's coordinates: top is the
    menu bar's height in device pixels, scale the device pixels to one of the layout's."""

    def __init__(self, shot, top=0, scale=1):
        self.shot = shot
        self.top = top
        self.scale = scale

    def device(self, x, y):
        return self.shot.pixel(x, y + self.top)

    def at(self, x, y):
        """The device pixel at the top-left of the layout's pixel (x, y)."""
        return self.device(self.scale * x, self.scale * y)

    def count(self, box, predicate, margin=0):
        """The layout's pixels inside the box, margin in from its edges, whose top-left device
        pixel meets the predicate."""
        x0, y0, w, h = box
        return sum(1 for y in range(y0 + margin, y0 + h - margin)
                   for x in range(x0 + margin, x0 + w - margin) if predicate(self.at(x, y)))

    def doubled(self, box):
        """Whether every aligned 2 x 2 block of device pixels inside the layout's box is of one
        colour, as when a picture of the layout's resolution is drawn twice as large."""
        x0, y0, w, h = box
        s = self.scale
        for y in range(s * y0, s * (y0 + h), 2):
            for x in range(s * x0, s * (x0 + w), 2):
                first = self.device(x, y)
                if any(self.device(x + dx, y + dy) != first
                       for dx, dy in ((1, 0), (0, 1), (1, 1))):
                    return False
        return True


def find_menu_height(shot):
    """The menu bar ends where the background gradient, blue above all, begins."""
    for y in range(shot.height):
        r, g, b = shot.pixel(shot.width - 6, y)
        if b - r > 40:
            return y
    raise Failure("no background under the menu bar")


def find_menu_items(shot, menu_height, scale=1):
    """The horizontal extents of the menu bar's captions, told apart by the gaps between them."""
    background = shot.pixel(shot.width - 3, menu_height // 2)
    rows = range(menu_height // 4, menu_height * 3 // 4 + 1)
    inked = [any(distance(shot.pixel(x, y), background) > 30 for y in rows)
             for x in range(shot.width)]
    items, start, last = [], None, None
    for x, ink in enumerate(inked):
        if not ink:
            continue
        if start is None:
            start = x
        elif x - last > 8 * scale:
            items.append((start, last))
            start = x
        last = x
    if start is not None:
        items.append((start, last))
    return items


def wait_for_menu(display, window, scale=1, seconds=15):
    """The window's screenshot, its menu bar's height and the extents of its 7 captions, once all
    of them are drawn: under load a window maps a while before its menu bar shows its captions."""
    found = []

    def drawn():
        shot = display.shot(window)
        try:
            height = find_menu_height(shot)
        except Failure:
            return False
        found[:] = [shot, height, find_menu_items(shot, height, scale)]
        return len(found[2]) == 7

    try:
        wait_for(drawn, seconds, "")
    except Failure:
        raise Failure("menu bar captions at %s" % (found[2:],))
    return tuple(found)


class Session:
    """What one test runs in: a temporary folder with a private runtime folder in it, and what it
    starts, stopped in the reverse order on close; a program's stderr is printed then."""

    def __init__(self, prefix):
        self.folder = tempfile.mkdtemp(prefix=prefix)
        self.runtime = os.path.join(self.folder, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.closers = []

    def display(self, size, window_manager=True):
        display = Display(self.runtime, size, window_manager)
        self.closers.append(display.close)
        return display

    def start(self, command, **options):
        """Starts a program whose stderr is printed when the session closes."""
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   **options)

        def close():
            stop(process)
            errors = process.stderr.read().decode(errors="replace").strip()
            if errors:
                print("%s's stderr:\n%s" % (os.path.basename(command[0]), errors),
                      file=sys.stderr)

        self.closers.append(close)
        return process

    def on_close(self, closer):
        self.closers.append(closer)

    def close(self):
        while self.closers:
            self.closers.pop()()
        shutil.rmtree(self.folder, ignore_errors=True)


def main(prefix, test, **options):
    """The whole of a test's main: parses --program and the other options named (each required,
    with its help text), runs test(session, arguments) in a session of its own, prints what it
    returns, and exits 0, or 1 with the failure's message."""
    parser = argparse.ArgumentParser(description=sys.modules["__main__"].__doc__)
    parser.add_argument("--program", required=True, help="the tikvara binary")
    for name, help_text in options.items():
        parser.add_argument("--" + name, required=True, help=help_text)
    arguments = parser.parse_args()
    arguments.program = os.path.abspath(arguments.program)
    session = Session(prefix)
    try:
        print(test(session, arguments))
        status = 0
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        status = 1
    finally:
        session.close()
    sys.exit(status)
