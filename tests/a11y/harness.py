"""What the display and assistive-technology tests share: an Xvfb display of a chosen size with
openbox on it, xwd screenshots read pixel by pixel, and polling with a deadline."""

import os
import struct
import subprocess
import time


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


class Display:
    """Xvfb on a display number it picks itself, and openbox on it when asked for."""

    def __init__(self, runtime, size, window_manager=True):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % size,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.wm = None
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise Failure("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name, XDG_RUNTIME_DIR=runtime)
        for inherited in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                          "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI",
                          "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                          "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(inherited, None)
        if window_manager:
            self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for(lambda: b"window id" in self.run("xprop", "-root",
                                                      "_NET_SUPPORTING_WM_CHECK",
                                                      check_rc=False),
                     5, "openbox did not come up")
            # The check window comes before openbox has taken over every duty; a window mapped
            # in between may be placed by its rules instead of where the program asks.
            time.sleep(0.5)

    def run(self, *command, check_rc=True):
        result = subprocess.run(command, env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, timeout=10)
        if check_rc and result.returncode != 0:
            raise Failure("%s failed" % " ".join(command))
        return result.stdout

    def visible(self, name):
        found = self.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % name,
                         check_rc=False).split()
        return int(found[0]) if found else None

    def client_size(self, window):
        return self.geometry(window)[0][2:]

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

    def shot(self, window):
        return Shot(self.run("xwd", "-silent", "-id", str(window)))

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


def distance(colour, other):
    return max(abs(a - b) for a, b in zip(colour, other))
