#!/usr/bin/python3
"""A file system that mirrors a folder, counts every operation the kernel sends it, and can be
made slow, hung or dead while it is mounted, as a network drive or a USB stick goes.

Usage: drive_fs.py SOURCE MOUNTPOINT [CONTROL] [--delay SECONDS] [--negative-timeout SECONDS]
                   [--stdin]

Commands, one a line:
  /PATH            the counts since the last such request are written to the file PATH as JSON
                   ({"ops": {name: count}, "read_bytes": n, "largest_read": n, "trace":
                   ["name path", ...]}), and the counts start again from nought
  delay SECONDS    every operation waits that long before it is done (0: none)
  hang OP...       the named operations (as fusepy names them: getattr, readdir, open, read,
                   mkdir, ...; or all) are held inside the file system, the caller waiting in
                   the kernel, until release; adds to those already held
  release          every held operation goes on and answers as usual; nothing is held any more
  die              every operation, the held ones too, fails with ENOTCONN from now on, as
                   over a dropped connection
  held OP          answers yes while an operation of that name (any, for all) is being held,
                   its caller waiting; no otherwise
  idle             answers the seconds since the last operation ended, 0 while one is under
                   way: whoever drives a program on the drive sees when it has stopped using it

They come from the named pipe CONTROL, made outside the mount, which anyone may write (errors
go to standard error); and with --stdin from standard input, each answered on standard output
once it has taken effect ("ok", "yes" or "no", or "error: " and why). With --stdin the file
system says "ready" there first, once the kernel has started it, and the end of standard input
means its owner has gone: the mount is taken away and the process ends, so that nothing stays
mounted after a test however it ended. Should the owner be killed (its parent process) while an
operation is held, the drive dies, so that the owner can end.
Otherwise the mount runs in the foreground until it is unmounted (fusermount3 -u MOUNTPOINT).

The kernel keeps names and attributes for 1 s, as it does for an sshfs mount, and the mount
shows in the mount table as fuse.sshfs, so that the program treats it as it would a network
drive.
"""
import argparse
import collections
import ctypes
import errno
import json
import os
import sys
import threading
import time

import fusepy


def operation(name):
    """Whether the kernel can ask the file system for it, under that name."""
    return name not in ("init", "destroy") and callable(getattr(fusepy.Operations, name, None))


class DriveFs(fusepy.Operations):
    use_ns = True

    def __init__(self, source, delay, announce):
        self.source = source
        self.delay = delay
        self.announce = announce
        self.hung = set()
        self.held = collections.Counter()
        self.dead = False
        self.under_way = 0
        self.last_done = time.monotonic()
        # Guards everything above and the counts; waited on for release, death and holds.
        self.state = threading.Condition()
        self.reset()

    def reset(self):
        with self.state:
            counts = {"ops": dict(getattr(self, "ops", {})),
                      "read_bytes": getattr(self, "read_bytes", 0),
                      "largest_read": getattr(self, "largest_read", 0),
                      "trace": getattr(self, "trace", [])}
            self.ops = collections.Counter()
            self.trace = []
            self.read_bytes = 0
            self.largest_read = 0
        return counts

    def hangs(self, op):
        return op in self.hung or "all" in self.hung

    # Every operation passes here: the base class routes each to the method of its name, and
    # answers ENOSYS or EROFS for those this file system leaves out, which are counted too.
    def __call__(self, op, *args):
        if op in ("init", "destroy"):
            return super().__call__(op, *args)
        with self.state:
            self.ops[op] += 1
            self.under_way += 1
            self.trace.append("%s %s" % (op, args[0] if args else ""))
        try:
            with self.state:
                if self.hangs(op):
                    self.held[op] += 1
                    self.state.notify_all()
                    self.state.wait_for(lambda: self.dead or not self.hangs(op))
                    self.held[op] -= 1
                if self.delay:
                    self.state.wait_for(lambda: self.dead, self.delay)
                if self.dead:
                    raise fusepy.FuseOSError(errno.ENOTCONN)
            return super().__call__(op, *args)
        finally:
            with self.state:
                self.under_way -= 1
                self.last_done = time.monotonic()

    # Carries out one command line, and returns its answer.
    def command(self, line):
        if line.startswith("/"):
            counts = self.reset()
            with open(line + ".part", "w") as out:
                json.dump(counts, out)
            os.rename(line + ".part", line)
            return "ok"
        name, *args = line.split()
        with self.state:
            if name == "held" and len(args) == 1:
                op = args[0]
                held = sum(self.held.values()) if op == "all" else self.held[op]
                return "yes" if held else "no"
            if name == "idle" and not args:
                return "%.3f" % (0 if self.under_way else time.monotonic() - self.last_done)
            if name == "delay" and len(args) == 1:
                self.delay = float(args[0])
            elif name == "hang" and args:
                unknown = [op for op in args if not operation(op) and op != "all"]
                if unknown:
                    raise ValueError("no such operation: " + " ".join(unknown))
                self.hung.update(args)
            elif name == "release" and not args:
                self.hung.clear()
            elif name == "die" and not args:
                self.dead = True
            else:
                raise ValueError("unknown command: " + line)
            self.state.notify_all()
            return "ok"

    def init(self, path):
        if self.announce:
            print("ready", flush=True)

    def real(self, path):
        return os.path.join(self.source, path.lstrip("/"))

    def getattr(self, path, fh=None):
        st = os.fstat(fh) if fh is not None else os.lstat(self.real(path))
        keys = ("st_mode", "st_nlink", "st_uid", "st_gid", "st_size", "st_blocks",
                "st_atime_ns", "st_mtime_ns", "st_ctime_ns")
        attrs = {key.replace("_ns", ""): getattr(st, key) for key in keys}
        return attrs

    def access(self, path, amode):
        if not os.access(self.real(path), amode):
            raise fusepy.FuseOSError(errno.EACCES)

    def readlink(self, path):
        return os.readlink(self.real(path))

    def opendir(self, path):
        return 0

    # Each name with its kind, as sshfs gives it, so that a reader need not ask for it.
    def readdir(self, path, fh):
        yield from (".", "..")
        with os.scandir(self.real(path)) as entries:
            for entry in entries:
                yield entry.name, {"st_mode": entry.stat(follow_symlinks=False).st_mode}, 0

    def releasedir(self, path, fh):
        return 0

    def statfs(self, path):
        sv = os.statvfs(self.real(path))
        return {key: getattr(sv, key) for key in (
            "f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files",
            "f_flag", "f_frsize", "f_namemax")}

    def open(self, path, flags):
        return os.open(self.real(path), flags)

    def create(self, path, mode, fi=None):
        return os.open(self.real(path), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, mode)

    def read(self, path, size, offset, fh):
        with self.state:
            self.read_bytes += size
            self.largest_read = max(self.largest_read, size)
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        return os.pwrite(fh, data, offset)

    def truncate(self, path, length, fh=None):
        os.truncate(fh if fh is not None else self.real(path), length)

    def flush(self, path, fh):
        return 0

    def fsync(self, path, datasync, fh):
        os.fsync(fh)

    def release(self, path, fh):
        os.close(fh)

    def mkdir(self, path, mode):
        os.mkdir(self.real(path), mode)

    def rmdir(self, path):
        os.rmdir(self.real(path))

    def unlink(self, path):
        os.unlink(self.real(path))

    def rename(self, old, new):
        os.rename(self.real(old), self.real(new))

    # libfuse 2 cannot rename without replacing, so a careful program gives a file its new name
    # as a second one and then drops the old, as sshfs allows.
    def link(self, target, source):
        os.link(self.real(source), self.real(target))

    def chmod(self, path, mode):
        os.chmod(self.real(path), mode)

    def chown(self, path, uid, gid):
        os.chown(self.real(path), uid, gid)

    def utimens(self, path, times=None):
        os.utime(self.real(path), ns=times)


def answer(fs, line):
    try:
        return fs.command(line)
    except (ValueError, OSError) as error:
        return "error: %s" % error


def serve_control(fs, control):
    while True:
        with open(control) as requests:
            for line in requests:
                said = answer(fs, line.strip())
                if said.startswith("error"):
                    print("%s: %s" % (line.strip(), said), file=sys.stderr, flush=True)


def serve_stdin(fs, mountpoint):
    for line in sys.stdin:
        print(answer(fs, line.strip()), flush=True)
    # Held callers fail rather than wait for an owner that will never release them.
    fs.command("die")
    libc = ctypes.CDLL(None, use_errno=True)
    mnt_detach = 2
    libc.umount2(os.fsencode(mountpoint), mnt_detach)
    os._exit(0)


def dying(pid):
    """Whether the process has been killed: each of its threads then has SIGKILL pending."""
    sigkill = 1 << 8
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/status" % (pid, task)) as status:
                pending = [line.split()[1] for line in status
                           if line.startswith(("SigPnd:", "ShdPnd:"))]
            if any(int(mask, 16) & sigkill for mask in pending):
                return True
    except OSError:
        return True
    return False


# A killed owner whose thread waits on a held operation cannot end, and so never closes its end
# of standard input: while something is held, the owner is watched, and its death lets go.
def watch_owner(fs, owner):
    while not dying(owner):
        with fs.state:
            fs.state.wait_for(lambda: fs.dead or sum(fs.held.values()))
            if fs.dead:
                return
        time.sleep(0.05)
    fs.command("die")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("mountpoint")
    parser.add_argument("control", nargs="?")
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--negative-timeout", type=float, default=0.0)
    parser.add_argument("--stdin", action="store_true")
    args = parser.parse_args()
    fs = DriveFs(os.path.abspath(args.source), args.delay, args.stdin)
    if args.control:
        os.mkfifo(args.control)
        threading.Thread(target=serve_control, args=(fs, args.control), daemon=True).start()
    if args.stdin:
        threading.Thread(target=serve_stdin, args=(fs, os.path.abspath(args.mountpoint)),
                         daemon=True).start()
        threading.Thread(target=watch_owner, args=(fs, os.getppid()), daemon=True).start()
    fusepy.FUSE(fs, args.mountpoint, foreground=True, nothreads=False, fsname="countingfs",
                subtype="sshfs", attr_timeout=1, entry_timeout=1,
                negative_timeout=args.negative_timeout)


if __name__ == "__main__":
    main()
