#!/usr/bin/python3
"""The real teacher's window, tikvara-teacher, on its own Xvfb display with openbox: it opens a
lessons folder, the teacher types a question into the addition file from the keyboard and saves
with Ctrl+S, and the file on disk holds it in CP1251 with CR LF, the lines not edited byte for
byte, while the version it replaced is kept under versions/ and no draft is left behind. Then
it asks for the fixes of another file: their report, hundreds of lines long, fits the
1366 x 768 screen with its frame and closes from the keyboard.
"""

import os
import time

from display import check, main, wait_for

SCREEN = (1366, 768)
CAPTION = "Тиквара: задания.*"  # and whose lessons they are
OLD = b"\xb91\r\n1+1=2\r\n2+1=3\r"  # no last line end, a lone CR at the end


def test(session, arguments):
    folder = os.path.join(session.folder, "lessons")
    os.makedirs(os.path.join(folder, "ris"))
    task = os.path.join(folder, "ris", "slog.plv")
    with open(task, "wb") as out:
        out.write(OLD)
    # A blank behind a number on every line: one fix a line, a report far taller than the screen.
    with open(os.path.join(folder, "ris", "umnog.plv"), "wb") as out:
        out.write(b"\xb91\r\n" + b"3 *4=12\r\n" * 300)
    display = session.display(SCREEN)
    env = dict(display.env, HOME=session.folder)
    process = session.start([arguments.teacher, folder], env=env)
    window = wait_for(lambda: display.visible(CAPTION), 20, "the teacher's window did not map")
    time.sleep(1)
    # From the overview to the addition file's editor, to its first line's end.
    display.key(window, "ctrl+Tab")
    time.sleep(0.5)
    display.click(window, 200, 300)  # into the text, which fills the page's left side
    time.sleep(0.3)
    display.key(window, "ctrl+Home")
    display.run("xdotool", "key", "End")
    display.run("xdotool", "type", "--delay", "50", "0")
    time.sleep(0.3)
    display.key(window, "ctrl+s")
    saved = b"\xb910\r\n1+1=2\r\n2+1=3\r"
    wait_for(lambda: open(task, "rb").read() == saved, 10,
             "the file was not saved as typed: %r" % open(task, "rb").read())
    versions = os.path.join(folder, "versions", "ris", "slog.plv")
    kept = wait_for(lambda: os.listdir(versions) if os.path.isdir(versions) else None, 5,
                    "no version was kept")
    with open(os.path.join(versions, kept[0]), "rb") as version:
        check(version.read() == OLD, "the version kept is not the old file")
    drafts = os.path.join(folder, "drafts")
    wait_for(lambda: not os.path.exists(os.path.join(drafts, "slog.plv")), 5,
             "the draft was left after the save")
    check(process.poll() is None, "the window ended")

    display.key(window, "ctrl+shift+f")
    report = wait_for(lambda: next((w for w in windows(display) if w != window), None), 10,
                      "the report of the fixes did not map")
    time.sleep(0.5)
    # The report comes after the fixes, no question before them.
    fixed = os.path.join(folder, "ris", "umnog.plv")
    check(open(fixed, "rb").read() == b"\xb91\r\n" + b"3*4=12\r\n" * 300,
          "the window shows something other than the report of the fixes")
    client, frame = display.geometry(report)
    x, y, w, h = frame
    check(x >= 0 and y >= 0 and x + w <= SCREEN[0] and y + h <= SCREEN[1],
          "the report's frame %s is not within the %d x %d screen" % (frame, *SCREEN))
    display.key(report, "Escape")
    wait_for(lambda: report not in windows(display), 5, "the report did not close")
    check(process.poll() is None, "the window ended")
    return "saved as typed, version %s kept; report %d x %d within the screen; on display %s" % (
        kept[0], client[2], client[3], display.name)


def windows(display):
    """The mapped windows of the teacher's window's caption: the window and its dialogs."""
    found = display.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % CAPTION,
                        check_rc=False).split()
    return [int(w) for w in found]


if __name__ == "__main__":
    main("tikvara-teacher-e2e-", test, teacher="the tikvara-teacher binary")
