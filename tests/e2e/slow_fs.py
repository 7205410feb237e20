#!/usr/bin/python3
"""A file system that answers as slowly as the test wants: slow_fs.py MOUNTPOINT GATES

It holds lists/quick.txt, lists/slow.txt and a folder lists/slow/ with inner.txt in it. While the
file GATES/read exists, reading slow.txt waits; while GATES/folder exists, listing lists/slow
waits; while GATES/statfs exists, asking the file system for its size waits. Everything else
answers at once. Runs in the foreground, one thread for each request."""

import errno
import os
import stat
import sys
import time

import fusepy

FILES = {
    "/lists/quick.txt": "(・_・)\n".encode(),
    "/lists/slow.txt": "(^_^)/\n".encode(),
    "/lists/slow/inner.txt": "inner\n".encode(),
}
FOLDERS = {"/": ["lists"], "/lists": ["quick.txt", "slow.txt", "slow"], "/lists/slow": ["inner.txt"]}


class SlowFs(fusepy.Operations):
    def __init__(self, gates):
        self.gates = gates

    def hold(self, gate):
        while os.path.exists(os.path.join(self.gates, gate)):
            time.sleep(0.02)

    def getattr(self, path, fh=None):
        now = time.time()
        if path in FOLDERS:
            return {"st_mode": stat.S_IFDIR | 0o755, "st_nlink": 2, "st_mtime": now, "st_ctime": now, "st_atime": now}
        if path in FILES:
            return {"st_mode": stat.S_IFREG | 0o644, "st_nlink": 1, "st_size": len(FILES[path]),
                    "st_mtime": now, "st_ctime": now, "st_atime": now}
        raise fusepy.FuseOSError(errno.ENOENT)

    def readdir(self, path, fh):
        if path == "/lists/slow":
            self.hold("folder")
        return [".", ".."] + FOLDERS[path]

    def open(self, path, flags):
        if path not in FILES:
            raise fusepy.FuseOSError(errno.ENOENT)
        return 0

    def read(self, path, size, offset, fh):
        if path == "/lists/slow.txt":
            self.hold("read")
        return FILES[path][offset:offset + size]

    def statfs(self, path):
        self.hold("statfs")
        return {"f_bsize": 4096, "f_frsize": 4096, "f_blocks": 100, "f_bfree": 50, "f_bavail": 50,
                "f_files": 10, "f_ffree": 5, "f_namemax": 255}


if __name__ == "__main__":
    fusepy.FUSE(SlowFs(sys.argv[2]), sys.argv[1], foreground=True, nothreads=False, ro=True)
