#!/usr/bin/python3
"""Plays the real tikvara program on its own Xvfb display with openbox over hostile data folders:
lines of hundreds of megabytes, operands of megabytes, a NUL in an operand, FIFOs, links to
devices and to the kernel's page map, sparse files of gigabytes, pictures of 8192 x 8192 with
nothing to blank them, a progressive picture of a thousand empty scans, a picture behind 30 MB
of APP segments. One program plays them all, one folder after the other, under a cap on its
address space a little above what it takes idle, so that a picture decoded or a file read whole
fails as it would on a machine out of memory.

After each step the window must answer within a watchdog: the error box expected comes up and
closes on Enter, or no box comes and a menu's drop-down opens and closes again; the program must
still run with its window mapped, and Ok, the cells, Panel5 and Panel8 must show what the step
leaves. Sparse files keep the disk free (each is checked to take no room): no file here holds
more than the 30 MB of APP segments.
"""

import os
import resource
import struct
import subprocess
import time

from display import (ANSWER_CELLS, CELL_SIZE, OK_BUTTON, PANELS, WORK, Failure, Window,
                     cell_place, check, main, near, wait_for, wait_for_menu)

SCREEN = (1024, 768)
BOX = "tikvara"  # the error box's caption: the program file's name
WATCHDOG = 10  # seconds for a step, on a loaded two-core machine; each takes well under one
HEADROOM = 384 << 20  # address space allowed past what the program takes idle
MIB = 1 << 20
GIB = 1 << 30

RED = (220, 30, 30)
PURPLE = (128, 0, 255)  # the Ok button's caption while enabled

# Messages the steps name. No tool here reads a box's text: the test sees the box come, what it
# leaves, and its width against a box of a known message, which tells a message that quotes a
# file's path, or a NUL in full, from "std::bad_alloc" or a message cut at the NUL.
LINE_TOO_LONG = "The question line is longer than 16 MiB."
NOT_REGULAR = 'Cannot open file "%s". Not a regular file.'
TOO_LARGE = 'Cannot open file "%s". File too large.'
NOT_A_NUMBER = "'%s' is not a valid integer value."
TOO_MANY_SCANS = "JPEG error: more than 100 scans."
# Panel5's own messages, compared pixel for pixel with the same text shown for a folder that
# lacks the file or the marker.
LEVEL_MISSING = "Уровень не найден!"
TASK_FILE_MISSING = "Файл не найден!"
FIRST_PICTURE_MISSING = "Графический Файл не найден!"

MARKER = b"\xb91\r\n"  # "№1" in CP1251
TWO_QUESTIONS = MARKER + b"2+1=\r\n3+1=\r\n\r\n"


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def scan_bomb(width, height, scans):
    """A progressive JPEG whose first scan gives every block a DC of 0 and whose other scans
    are empty passes over every block: one-bit codes, no data."""
    frame = struct.pack(">BHHBBBB", 8, height, width, 1, 1, 0x11, 0)
    huffman = b"".join(segment(0xC4, bytes([table, 1] + [0] * 15 + [0])) for table in (0, 0x10))
    return (b"\xff\xd8" + segment(0xDB, b"\x00" + b"\x01" * 64) + segment(0xC2, frame) + huffman + segment(0xDA, bytes([1, 1, 0, 0, 0, 0]))
            + segment(0xDA, bytes([1, 1, 0, 1, 63, 0])) * (scans - 1) + b"\xff\xd9")


def with_size(jpeg, width, height):
    """The baseline JPEG with its frame header saying another size: its data then ends early,
    which the decoder fills in, as in a picture of a few hundred bytes that says 8192 x 8192."""
    at = jpeg.index(b"\xff\xc0")
    return jpeg[:at + 5] + struct.pack(">HH", height, width) + jpeg[at + 9:]


def with_app_segments(jpeg, total):
    """The JPEG with APP1 segments of about total bytes after its start of image."""
    payload = b"\0" * 65000
    return jpeg[:2] + segment(0xE1, payload) * (total // len(payload)) + jpeg[2:]


class Folder:
    """The program's data folder, its files replaced between the steps."""

    def __init__(self, root, good):
        self.ris = os.path.join(root, "ris")
        self.good = good

    def path(self, name):
        return os.path.join(self.ris, name)

    def clear(self):
        for name in os.listdir(self.ris):
            os.unlink(self.path(name))

    def write(self, name, data):
        with open(self.path(name), "wb") as out:
            out.write(data)

    def sparse(self, name, size, head=b"", tail=b""):
        """head, then a hole up to size, then tail: no disk taken by the hole."""
        with open(self.path(name), "wb") as out:
            out.write(head)
            out.truncate(size)
            out.seek(size)
            out.write(tail)
        taken = os.stat(self.path(name)).st_blocks * 512
        check(taken < MIB, "%s of %d bytes takes %d bytes of disk" % (name, size, taken))

    def fifo(self, name):
        os.mkfifo(self.path(name))

    def link(self, name, target):
        os.symlink(target, self.path(name))

    def standard(self, tasks=TWO_QUESTIONS, pictures=("1.jpg", "2.jpg"), placeholder=True):
        self.clear()
        self.write("slog.plv", tasks)
        for name in pictures:
            self.write(name, self.good["1.jpg"])
        if placeholder:
            self.write("icon.jpg", self.good["icon.jpg"])


class Program:
    """The running program's work window, read and played at the layout's coordinates."""

    def __init__(self, display, process):
        self.display = display
        self.process = process
        self.work = wait_for(lambda: display.visible(WORK), 15, "the work window did not map")
        self.box_sizes = {}  # the error boxes' client areas by step
        _, self.menu_height, self.items = wait_for_menu(display, self.work)

    def window(self):
        return Window(self.display.shot(self.work), self.menu_height)

    def item_centre(self, index):
        return (self.items[index][0] + self.items[index][1]) // 2, self.menu_height // 2

    def choose_addition_level_1(self):
        self.display.click(self.work, *self.item_centre(0))  # "Сложение"
        time.sleep(0.25)
        self.display.key(self.work, "1")  # "&1 уровень"
        time.sleep(0.25)

    def start(self):
        self.display.click(self.work, *self.item_centre(4))  # "Старт"

    def tap(self, cell):
        x, y = cell_place(cell)
        self.display.click(self.work, x + CELL_SIZE // 2, y + CELL_SIZE // 2 + self.menu_height)

    def ok(self):
        x, y, w, h = OK_BUTTON
        self.display.click(self.work, x + w // 2, y + h // 2 + self.menu_height)

    def alive(self, what):
        check(self.process.poll() is None, "%s: the program ended with %s" %
              (what, self.process.returncode))
        check(self.display.visible(WORK) == self.work, "%s: the work window went away" % what)

    def answers(self, what):
        """Whether the event loop runs: the "Сложение" drop-down opens over the client area on a
        click and goes on Escape, leaving the client area below it as it was. Opening it
        chooses addition again, which changes nothing here."""
        left = self.items[0][0]

        def below_item():
            window = self.window()
            return [window.at(x, y) for y in range(0, 50) for x in range(left, left + 80)]

        def settled():
            first = below_item()
            time.sleep(0.1)
            return first if below_item() == first else None

        failed = "%s: the window did not answer within %d s" % (what, WATCHDOG)
        plain = wait_for(settled, WATCHDOG, failed)
        self.display.click(self.work, *self.item_centre(0))
        wait_for(lambda: below_item() != plain, WATCHDOG, failed)
        self.display.run("xdotool", "key", "Escape")
        wait_for(lambda: below_item() == plain, WATCHDOG, failed)
        self.display.run("xdotool", "key", "Escape")

    def step(self, what, action, box):
        """Does the action, then waits for the error box named by its message or, for None, for
        the window's answer with no box; returns the seconds the step took."""
        started = time.monotonic()
        action()
        if box is not None:
            found = wait_for(lambda: self.display.visible(BOX), WATCHDOG,
                             "%s: no error box within %d s (expected %r)" % (what, WATCHDOG, box))
            took = time.monotonic() - started
            self.box_sizes[what] = self.display.client_size(found)
            self.display.key(found, "Return")
            wait_for(lambda: self.display.visible(BOX) is None, WATCHDOG,
                     "%s: Enter did not close the error box" % what)
        else:
            self.answers(what)
            took = time.monotonic() - started
            check(self.display.visible(BOX) is None, "%s: an error box came up" % what)
        self.alive(what)
        return took

    def ok_enabled(self):
        return self.window().count(OK_BUTTON, lambda p: near(p, PURPLE, 40), margin=3) > 20

    def cell(self, cell):
        x, y = cell_place(cell)
        return self.window().at(x + CELL_SIZE // 2, y + CELL_SIZE // 2)

    def panel(self, number):
        x, y, w, h = PANELS[number]
        window = self.window()
        return [window.at(x + dx, y + dy) for dy in range(2, h - 2) for dx in range(2, w - 2)]

    def reset_peak(self):
        """Makes VmHWM the resident size of now."""
        with open("/proc/%d/clear_refs" % self.process.pid, "w") as clear:
            clear.write("5")

    def memory(self, field):
        """VmRSS, VmHWM or VmSize in bytes."""
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1]) * 1024
        raise Failure("no %s in the program's status" % field)


def test(session, arguments):
    root = session.folder
    ris = os.path.join(root, "ris")
    subprocess.run([arguments.fixture, ris], check=True)
    good = {name: open(os.path.join(ris, name), "rb").read() for name in ("1.jpg", "icon.jpg")}
    folder = Folder(root, good)
    display = session.display(SCREEN)
    program = Program(display, session.start([arguments.program], cwd=root, env=display.env))
    idle = program.memory("VmSize")
    resource.prlimit(program.process.pid, resource.RLIMIT_AS, (idle + HEADROOM, idle + HEADROOM))
    program.choose_addition_level_1()
    times = {}

    def row(name, what, action, box=None):
        times.setdefault(name, 0.0)
        times[name] += program.step("row %s, %s" % (name, what), action, box)

    # What Panel5 shows for folders that lack the marker, the task file, the first picture.
    shown = {}
    for message, make in (
            (LEVEL_MISSING, lambda: folder.standard(tasks=b"\xb92\r\n1+1=\r\n\r\n")),
            (TASK_FILE_MISSING, lambda: os.unlink(folder.path("slog.plv"))),
            (FIRST_PICTURE_MISSING, lambda: folder.standard(pictures=()))):
        make()
        row("ref", message, program.start)
        shown[message] = program.panel(5)
        check(sum(1 for p in shown[message] if max(p) < 60) > 50, "Panel5 shows no %s" % message)
    check(len(set(map(tuple, shown.values()))) == 3, "Panel5 shows two messages alike")

    def wider(name, step, than):
        width, reference = program.box_sizes[step][0], program.box_sizes[than][0]
        check(width > reference, "row %s: the box is %d px wide, not more than the %d px of %s" %
              (name, width, reference, than))

    def check_panel5(name, message):
        check(program.panel(5) == shown[message], "row %s: Panel5 does not show %s" %
              (name, message))

    # 3, 4: a new 8192 x 8192 picture of a few hundred bytes at each question and no placeholder;
    # the cells keep only the part they show, far within the cap.
    huge = with_size(good["1.jpg"], 8192, 8192)
    questions = 8
    folder.clear()
    folder.write("slog.plv", MARKER + b"2+3=\r\n" * questions + b"\r\n")
    for number in range(1, questions):
        folder.write("%d.jpg" % number, huge)
    program.reset_peak()
    resident = program.memory("VmRSS")
    row("3/4", "Start", program.start)
    for number in range(1, questions + 1):
        row("3/4", "Ok %d" % number, program.ok)
    check(not program.ok_enabled(), "row 3/4: Ok is enabled after the last question")
    grown = program.memory("VmHWM") - resident
    check(grown < 64 * MIB, "row 3/4: the program grew by %d MiB over %d questions" %
          (grown // MIB, questions))
    figures = ["row 3/4 peak %.1f MiB over the resident size before" % (grown / MIB)]

    # 1: a question line of 150 MiB, digits with a hole between them, before "=": the reader
    # keeps 16 MiB of it, which hold no "=", so Panel5 shows no expression; the box says why,
    # and Ok goes on to the next question.
    folder.standard()
    folder.sparse("slog.plv", 150 * MIB, MARKER + b"7" * 4096, b"7+1=\r\n2+1=\r\n\r\n")
    row("1", "Start", program.start, LINE_TOO_LONG)
    check(not any(max(p) < 60 for p in program.panel(5)), "row 1: Panel5 shows a text")
    check(program.ok_enabled(), "row 1: Ok is disabled after the line too long")
    wrong_none = program.panel(8)
    row("1", "Ok", program.ok)
    check(program.panel(8) != wrong_none, "row 1: Panel8 did not count the answer")
    for cell in (1, 2, 13):
        check(near(program.cell(cell), RED), "row 1: Image%d shows %s after Ok" %
              (cell, program.cell(cell)))

    # 2: an operand of 10 MB that is no number; the box quotes it cut, so that its client area
    # fits the screen (the window manager's frame is not the program's).
    folder.standard(tasks=MARKER + b"2+" + b"x" * 10_000_000 + b"=\r\n\r\n")
    box_frames = []

    def start_and_measure():
        program.start()
        box = wait_for(lambda: display.visible(BOX), WATCHDOG, "row 2: no error box")
        box_frames.append(display.geometry(box)[0])

    row("2", "Start", start_and_measure, NOT_A_NUMBER % "xxx…xxx")
    _, _, width, height = box_frames[0]
    check(width <= SCREEN[0] and height <= SCREEN[1],
          "row 2: the error box is %dx%d, larger than the screen" % (width, height))

    # 12: a NUL in an operand is quoted, not taken for the message's end: its box is wider than
    # that of the shorter operand "1x", where one cut at the NUL would be far narrower.
    folder.standard(tasks=MARKER + b"2+1x=\r\n\r\n")
    row("12", "Start, no NUL", program.start, NOT_A_NUMBER % "1x")
    folder.standard(tasks=MARKER + b"2+1\x002=\r\n\r\n")
    row("12", "Start", program.start, NOT_A_NUMBER % "1\\02")
    wider("12", "row 12, Start", "row 12, Start, no NUL")

    # 8: the task file a FIFO that nobody writes to: no regular file, so none to open, and Ok
    # left off. (A FIFO put in its place between that test and the open is the reader's to
    # refuse, which its own tests show: the race cannot be staged from here.)
    folder.standard()
    os.unlink(folder.path("slog.plv"))
    folder.fifo("slog.plv")
    row("8", "Start", program.start)
    check_panel5("8", TASK_FILE_MISSING)
    check(not program.ok_enabled(), "row 8: Ok is enabled after the FIFO")

    # 9, 10: task files of gigabytes without a line end, and the kernel's page map: no marker
    # found, nothing held, Ok off, and neither Ok nor a tap counts an answer to nothing.
    for name, make in (
            ("9", lambda: folder.sparse("slog.plv", 2 * GIB)),
            ("10", lambda: folder.sparse("slog.plv", 16 * GIB)),
            ("10", lambda: folder.link("slog.plv", "/proc/self/pagemap"))):
        folder.standard()
        os.unlink(folder.path("slog.plv"))
        make()
        resident = program.memory("VmRSS")
        row(name, "Start", program.start)
        check_panel5(name, LEVEL_MISSING)
        check(not program.ok_enabled(), "row %s: Ok is enabled" % name)
        wrong_none, tile = program.panel(8), program.cell(25)
        row(name, "Ok and a tap", lambda: (program.ok(), program.tap(25)))
        check(program.panel(8) == wrong_none, "row %s: Ok counted an answer to nothing" % name)
        check(program.cell(25) == tile, "row %s: the tap showed a picture" % name)
        grown = program.memory("VmRSS") - resident
        check(grown < 64 * MIB, "row %s: %d MiB stay resident" % (name, grown // MIB))
        figures.append("row %s %.1f MiB more resident" % (name, grown / MIB))

    # 6: the question picture becomes a FIFO while the question is open; a tap opens it.
    folder.standard()
    row("6", "Start", program.start)
    check(near(program.cell(1), RED), "row 6: Image1 shows %s" % (program.cell(1),))
    os.unlink(folder.path("1.jpg"))
    folder.fifo("1.jpg")
    tile = ANSWER_CELLS[5][3]
    before = program.cell(tile)
    row("6", "tap", lambda: program.tap(tile), NOT_REGULAR % folder.path("1.jpg"))
    wider("6", "row 6, tap", "row 1, Start")  # it quotes the path
    check(program.cell(tile) == before, "row 6: the tile changed")

    # 7: a link to /dev/zero is no regular file, so no picture to show at Start; a tap, which
    # tests nothing first, opens it and refuses it.
    folder.standard(pictures=())
    folder.link("1.jpg", "/dev/zero")
    row("7", "Start", program.start)
    check_panel5("7", FIRST_PICTURE_MISSING)
    row("7", "tap", lambda: program.tap(tile), NOT_REGULAR % folder.path("1.jpg"))
    wider("7", "row 7, tap", "row 1, Start")

    # 7, 11: pictures that are no pictures: read at most 64 MiB of, and refused; the box quotes
    # the path, so it is wider than row 1's, as "std::bad_alloc" would not be.
    for name, make, box in (
            ("7", lambda: folder.sparse("1.jpg", 64 * GIB), TOO_LARGE),
            ("11", lambda: folder.sparse("1.jpg", GIB, b"not a picture"), TOO_LARGE)):
        folder.standard(pictures=())
        make()
        row(name, "Start", program.start, box % folder.path("1.jpg"))
        wider(name, "row %s, Start" % name, "row 1, Start")

    # 5: a progressive picture of 1000 empty scans over 8192 x 8192, in 10 KB: refused at the
    # scan limit, the cell keeping what it showed.
    folder.standard(pictures=())
    folder.write("1.jpg", scan_bomb(8192, 8192, 1000))
    before = program.cell(1)
    row("5", "Start", program.start, TOO_MANY_SCANS)
    check(program.cell(1) == before, "row 5: Image1 changed")

    # 11: big but valid pictures, behind 30 MB of APP segments and of 48 megapixels: shown, and
    # each Ok within the watchdog.
    for what, picture in (("30 MB of APP segments", with_app_segments(good["1.jpg"], 30 * MIB)),
                          ("8000 x 6000", with_size(good["1.jpg"], 8000, 6000))):
        folder.standard(pictures=())
        folder.write("1.jpg", picture)
        row("11", what + ", Start", program.start)
        row("11", what + ", Ok", program.ok)
    folder.standard(pictures=())
    folder.write("1.jpg", with_app_segments(good["1.jpg"], 30 * MIB))
    row("11", "APP segments again", program.start)
    check(near(program.cell(13), RED), "row 11: Image13 shows %s" % (program.cell(13),))

    return "rows played on display %s; seconds per row: %s; %s" % (
        display.name, ", ".join("%s %.2f" % item for item in times.items()), "; ".join(figures))


if __name__ == "__main__":
    main("tikvara-hostile-", test, fixture="the program that writes the data folder")
