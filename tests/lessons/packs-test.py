#!/usr/bin/env python3
"""Lesson packs through tikvara-teacher's command line, without a display: a round trip between
two accounts, the versions an import keeps, and a table of hostile packs, each refused with a
non-zero exit status and a message while the lessons folder stays byte for byte as it was. The
packs are written here byte by byte, so that they can hold what no archiver would write.

Usage: packs-test.py <tikvara-teacher> <sample folder that holds ris>
"""
import hashlib
import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import time
import zlib

TEACHER, SAMPLES = sys.argv[1], sys.argv[2]
MIB = 1 << 20
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


# A zip archive written by hand: entries of (name, stored bytes, method, crc, size, mode, flags).
def raw_zip(entries, cut=None):
    out, central = bytearray(), bytearray()
    for name, data, method, crc, size, mode, flags in entries:
        name = name.encode() if isinstance(name, str) else name
        offset = len(out)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, 0, 0x2821, crc,
                           len(data), size, len(name), 0) + name + data
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 0x0314, 20, flags, method, 0,
                               0x2821, crc, len(data), size, len(name), 0, 0, 0, 0,
                               mode << 16, offset) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central),
                      len(out), 0)
    whole = bytes(out + central + end)
    return whole[:cut] if cut else whole


def entry(name, data=b"", mode=stat.S_IFREG | 0o644, flags=0):
    packed = zlib.compressobj(6, zlib.DEFLATED, -15)
    body = packed.compress(data) + packed.flush()
    return (name, body, 8, zlib.crc32(data), len(data), mode, flags)


def zeros_entry(name, size, said=None):
    """size bytes of zeros, deflated by repeating one flushed block of a mebibyte; the headers say
    said bytes when given, as a bomb lies about its size."""
    block = bytes(MIB)
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    first = packer.compress(block) + packer.flush(zlib.Z_FULL_FLUSH)
    again = packer.compress(block) + packer.flush(zlib.Z_FULL_FLUSH)
    body = first + again * (size // MIB - 1) + packer.flush(zlib.Z_FINISH)
    crc = 0
    for _ in range(size // MIB):
        crc = zlib.crc32(block, crc)
    return (name, body, 8, crc, (size if said is None else said) & 0xFFFFFFFF,
            stat.S_IFREG | 0o644, 0)


def run(arguments, env=None):
    """Runs tikvara-teacher without a display (no DISPLAY, no QT_QPA_PLATFORM) in the account
    whose home is env: its exit status and what it said on stderr."""
    environment = {"PATH": "/usr/bin:/bin", "HOME": env or "/nonexistent", "LANG": "C.UTF-8"}
    child = subprocess.run([TEACHER] + arguments, env=environment, capture_output=True)
    return child.returncode, child.stderr.decode(errors="replace")


def run_measured(arguments):
    """The same, with its exit status, what it said, and its seconds and peak resident memory in
    KiB as GNU time reads them: this process's own peak would be counted in a child it started
    itself, and time's is small."""
    environment = {"PATH": "/usr/bin:/bin", "HOME": "/nonexistent", "LANG": "C.UTF-8"}
    with tempfile.NamedTemporaryFile() as figures:
        child = subprocess.run(["/usr/bin/time", "-o", figures.name, "-f", "%e %M", TEACHER] +
                               arguments, env=environment, capture_output=True)
        seconds, peak = open(figures.name).read().split()[-2:]
    return child.returncode, child.stderr.decode(errors="replace"), float(seconds), int(peak)


def snapshot(folder):
    """Every name under the folder and under its parent, with each file's mode and bytes."""
    seen = {}
    parent = os.path.dirname(folder)
    seen["parent"] = tuple(sorted(os.listdir(parent)))
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(root, name)
            status = os.lstat(path)
            digest = ""
            if stat.S_ISREG(status.st_mode):
                with open(path, "rb") as f:
                    digest = hashlib.sha256(f.read()).hexdigest()
            seen[os.path.relpath(path, folder)] = (status.st_mode, digest)
    return seen


def read_tree(folder):
    return {name: open(os.path.join(folder, "ris", name), "rb").read()
            for name in sorted(os.listdir(os.path.join(folder, "ris")))}


work = tempfile.mkdtemp(prefix="tikvara-packs-")
try:
    # Two accounts whose names have a blank and Cyrillic letters in them.
    teacher_a = os.path.join(work, "учитель a")
    teacher_b = os.path.join(work, "учитель b")
    lessons_a = os.path.join(teacher_a, ".local/share/tikvara")
    lessons_b = os.path.join(teacher_b, ".local/share/tikvara")
    shutil.copytree(os.path.join(SAMPLES, "ris"), os.path.join(lessons_a, "ris"))
    # A's own history and drafts are not the lessons: the pack leaves them behind.
    os.makedirs(os.path.join(lessons_a, "versions/ris/slog.plv"))
    open(os.path.join(lessons_a, "versions/ris/slog.plv/old"), "wb").write(b"old")
    open(os.path.join(lessons_a, "ris/notes.txt"), "wb").write(b"not a lesson")
    pack = os.path.join(work, "уроки класса.zip")

    status, err = run(["--export-pack", pack], teacher_a)
    if status != 0 or "записан" not in err:
        fail(f"export from account A: status {status}: {err}")
    status, err = run(["--import-pack", pack], teacher_b)
    if status != 0 or "взято файлов: 14 из 14" not in err:
        fail(f"import into account B: status {status}: {err}")
    samples = read_tree(SAMPLES)
    if read_tree(lessons_b) != samples:
        fail("account B's lessons differ from account A's")
    if os.path.exists(os.path.join(lessons_b, "versions/ris/slog.plv/old")):
        fail("the pack carried A's versions")
    again = os.path.join(work, "again.zip")
    run(["--export-pack", again], teacher_b)
    if open(again, "rb").read() != open(pack, "rb").read():
        fail("B's pack of the same lessons is not A's pack byte for byte")

    # A pack is never written over a file that has its name.
    status, err = run(["--export-pack", again], teacher_a)
    if status == 0 or "уже есть" not in err or open(again, "rb").read() != open(pack, "rb").read():
        fail(f"export over an existing file: status {status}: {err}")

    # An import over changed lessons keeps what it replaces as a version.
    mine = b"\xb91\r\n1+1=2\r\n"
    open(os.path.join(lessons_b, "ris/slog.plv"), "wb").write(mine)
    status, err = run(["--import-pack", pack], teacher_b)
    if status != 0 or "взято файлов: 1 из 14" not in err:
        fail(f"import over a changed file: status {status}: {err}")
    kept = os.path.join(lessons_b, "versions/ris/slog.plv")
    versions = sorted(os.listdir(kept)) if os.path.isdir(kept) else []
    if not versions or not versions[-1].endswith("import") or \
            open(os.path.join(kept, versions[-1]), "rb").read() != mine:
        fail(f"the replaced file is not kept as a version: {versions}")
    if open(os.path.join(lessons_b, "ris/slog.plv"), "rb").read() != samples["slog.plv"]:
        fail("the import did not take the pack's file")

    # An administrator's folder for every account.
    shared = os.path.join(work, "usr local/share/tikvara")
    status, err = run(["--import-pack", pack, "--to", shared])
    if status != 0 or read_tree(shared) != samples:
        fail(f"--import-pack --to: status {status}: {err}")

    task = b"\xb91\r\n2+2=4\r\n"
    good = entry("ris/slog.plv", task)
    whole = raw_zip([good, entry("ris/1.jpg", samples["1.jpg"])])
    damaged = bytearray(whole)
    picture_data = whole.index(b"ris/1.jpg") + len("ris/1.jpg")
    damaged[picture_data + 200] ^= 0xFF
    hostile = [
        ("a path that climbs out", raw_zip([entry("../slog.plv", task)]), "выходит из папки"),
        ("a path that climbs out of ris", raw_zip([entry("ris/../../x.plv", task)]),
         "выходит из папки"),
        ("an absolute path", raw_zip([entry(os.path.join(work, "ris/slog.plv"), task)]),
         "путь от корня"),
        ("a symbolic link", raw_zip([entry("ris/1.jpg", b"/etc/passwd",
                                           stat.S_IFLNK | 0o777)]), "ссылка"),
        ("a character device", raw_zip([entry("ris/1.jpg", b"", stat.S_IFCHR | 0o644)]),
         "устройство"),
        ("a block device", raw_zip([entry("ris/1.jpg", b"", stat.S_IFBLK | 0o644)]),
         "устройство"),
        ("a socket", raw_zip([entry("ris/1.jpg", b"", stat.S_IFSOCK | 0o644)]), "сокет"),
        ("a name that is not UTF-8", raw_zip([entry(b"ris/\xff.jpg", b"x")]), "«ris/?.jpg»"),
        ("a name of no lessons folder", raw_zip([good, entry("ris/readme.txt", b"hi")]),
         "бывают только"),
        ("a picture number with a leading zero", raw_zip([entry("ris/01.jpg", b"x")]),
         "бывают только"),
        ("a picture number past the last", raw_zip([entry("ris/1001.jpg", b"x")]),
         "бывают только"),
        ("a file outside ris", raw_zip([entry("slog.plv", task)]), "бывают только"),
        ("the history of versions", raw_zip([entry("versions/ris/slog.plv/1", task)]),
         "бывают только"),
        ("a folder inside ris", raw_zip([entry("ris/more/", b"", stat.S_IFDIR | 0o755)]),
         "бывают только"),
        ("a file twice", raw_zip([good, good]), "дважды"),
        ("more entries than a folder holds",
         raw_zip([entry("ris/", b"", stat.S_IFDIR | 0o755)] * 1007), "больше 1006 файлов"),
        ("an encrypted file", raw_zip([entry("ris/slog.plv", task, flags=1)]), None),
        ("a task file past 16 MiB",
         raw_zip([entry("ris/slog.plv", b"\xb91\r\n" + b"1+1=2\r\n" * (16 * MIB // 7 + 1))]),
         "больше 16 МиБ"),
        ("pictures past 512 MiB together",
         raw_zip([zeros_entry(f"ris/{n}.jpg", 60 * MIB) for n in range(1, 10)]),
         "вместе больше 512 МиБ"),
        ("a truncated archive", whole[: len(whole) // 2], None),
        ("a damaged archive", bytes(damaged), None),
        ("no archive at all", b"\xb91\r\n1+1=2\r\n", "не архив zip"),
        ("an empty file", b"", None),
        ("an archive without a file", raw_zip([]), None),
    ]
    before = snapshot(lessons_b)
    for name, data, words in hostile:
        path = os.path.join(work, "hostile.zip")
        with open(path, "wb") as f:
            f.write(data)
        status, err = run(["--import-pack", path], teacher_b)
        if status == 0:
            fail(f"{name}: taken")
        elif "не принят" not in err or (words and words not in err):
            fail(f"{name}: status {status}, message: {err.strip()}")
        else:
            print(f"{name}: {err.strip()}")
        if snapshot(lessons_b) != before:
            fail(f"{name}: the lessons folder changed")
            before = snapshot(lessons_b)

    # 2 GiB of zeros as a picture, 2 MiB packed: refused at its header when it says its size, and
    # stopped as it inflates, at 64 MiB, when it says it holds a kilobyte.
    small = os.path.join(work, "small.zip")
    with open(small, "wb") as f:
        f.write(raw_zip([good]))
    target = os.path.join(work, "bomb target")
    _, _, _, idle = run_measured(["--import-pack", small, "--to", target])
    shutil.rmtree(target)
    for kind, said in (("that says its size", None), ("that lies about its size", 1024)):
        bomb = os.path.join(work, "bomb.zip")
        with open(bomb, "wb") as f:
            f.write(raw_zip([zeros_entry("ris/1.jpg", 2048 * MIB, said)]))
        status, message, seconds, peak = run_measured(["--import-pack", bomb, "--to", target])
        print(f"a bomb {kind}: {os.path.getsize(bomb)} bytes packed, 2 GiB unpacked: status "
              f"{status}, {seconds:.3f} s, peak resident {peak} KiB against {idle} KiB for a "
              f"one-file pack: {message.strip()}")
        if status == 0 or "«ris/1.jpg» в нём больше 64 МиБ" not in message:
            fail(f"a bomb {kind} was not refused for its size: {status}, {message.strip()}")
        if seconds > 1.0:
            fail(f"a bomb {kind} took {seconds:.2f} s to refuse")
        if peak - idle > 8 * 1024:
            fail(f"a bomb {kind} took {(peak - idle) / 1024:.1f} MiB more than a small pack")
        if os.path.exists(os.path.join(target, "ris")):
            fail(f"a bomb {kind} left files behind")
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    sys.exit(1)
print("ok")
