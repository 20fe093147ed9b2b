#!/usr/bin/python3
"""A file system that mirrors a folder and counts every operation the kernel sends it.

Usage: counting_fs.py SOURCE MOUNTPOINT CONTROL [--delay SECONDS] [--negative-timeout SECONDS]

CONTROL is a named pipe made outside the mount: each line written to it is a path, to which
the counts since the last such line are written as JSON ({"ops": {name: count}, "read_bytes":
n, "largest_read": n, "trace": ["name path", ...]}), before the counts start again from nought. The mount runs in the
foreground until it is unmounted (fusermount3 -u MOUNTPOINT).

The kernel keeps names and attributes for 1 s, as it does for an sshfs mount, and the mount
shows in the mount table as fuse.sshfs, so that the program treats it as it would a network
drive.
"""
import argparse
import collections
import errno
import json
import os
import threading
import time

import fusepy


class CountingFs(fusepy.Operations):
    use_ns = True

    def __init__(self, source, delay):
        self.source = source
        self.delay = delay
        self.guard = threading.Lock()
        self.reset()

    def reset(self):
        with self.guard:
            counts = {"ops": dict(getattr(self, "ops", {})),
                      "read_bytes": getattr(self, "read_bytes", 0),
                      "largest_read": getattr(self, "largest_read", 0),
                      "trace": getattr(self, "trace", [])}
            self.ops = collections.Counter()
            self.trace = []
            self.read_bytes = 0
            self.largest_read = 0
        return counts

    # Every operation passes here: the base class routes each to the method of its name, and
    # answers ENOSYS or EROFS for those this file system leaves out, which are counted too.
    def __call__(self, op, *args):
        if op not in ("init", "destroy"):
            with self.guard:
                self.ops[op] += 1
                self.trace.append("%s %s" % (op, args[0] if args else ""))
            if self.delay:
                time.sleep(self.delay)
        return super().__call__(op, *args)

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
        with self.guard:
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

    def chmod(self, path, mode):
        os.chmod(self.real(path), mode)

    def chown(self, path, uid, gid):
        os.chown(self.real(path), uid, gid)

    def utimens(self, path, times=None):
        os.utime(self.real(path), ns=times)


def serve_control(fs, control):
    while True:
        with open(control) as requests:
            for line in requests:
                counts = fs.reset()
                target = line.strip()
                with open(target + ".part", "w") as out:
                    json.dump(counts, out)
                os.rename(target + ".part", target)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("mountpoint")
    parser.add_argument("control")
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--negative-timeout", type=float, default=0.0)
    args = parser.parse_args()
    fs = CountingFs(os.path.abspath(args.source), args.delay)
    os.mkfifo(args.control)
    threading.Thread(target=serve_control, args=(fs, args.control), daemon=True).start()
    fusepy.FUSE(fs, args.mountpoint, foreground=True, nothreads=False, fsname="countingfs",
                subtype="sshfs", attr_timeout=1, entry_timeout=1,
                negative_timeout=args.negative_timeout)


if __name__ == "__main__":
    main()
