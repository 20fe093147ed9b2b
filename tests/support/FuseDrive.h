#pragma once

#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qf::test {

// A real drive of the test's own that can go slow, hang or die while the program uses it: a
// FUSE file system (support/fuse/drive_fs.py) mirroring a source folder, mounted as sshfs is
// (fuse.sshfs, names and attributes kept 1 s by the kernel). A held operation keeps its caller
// waiting inside the kernel, as a hung network drive does.
//
// Mounting needs /dev/fuse, root and python3-fusepy: a test asks skipReason() first and skips
// with it. Every command returns once the file system has taken it; a failure (the file system
// gone, an operation it does not know) raises std::runtime_error with what it said. Commands
// may come from any thread, such as a PingProbe's that frees a window the drive holds.
class FuseDrive {
public:
    // Why no drive can be mounted here, naming what is missing and the Debian package that
    // brings it; empty when one can.
    static std::string skipReason();

    // Mounts the mirror of source on a folder of its own under the temporary directory, or on
    // mountPoint (an empty folder) when one is given, and returns once the mount is up. Raises
    // std::runtime_error, with the file system's own messages, when it cannot be mounted.
    explicit FuseDrive(const std::string& source, const std::string& mountPoint = {});
    // Lets everything held go on, takes the mount away (lazily, should something still be
    // inside) and ends the file system. A folder holding the mount point must not be cleared
    // before this has run.
    ~FuseDrive();
    FuseDrive(const FuseDrive&) = delete;
    FuseDrive& operator=(const FuseDrive&) = delete;

    // Where the mirror is mounted, without a trailing '/'.
    const std::string& path() const { return path_; }

    // Every operation waits that long before it is done; 0 for none.
    void delay(double seconds);
    // The named operations, as fusepy names them (getattr for any look-up, readdir, opendir,
    // open, read, write, create, mkdir, unlink, rename, link, access, ...; or "all"), are held
    // from now on until release(), in addition to those held already.
    void hang(const std::vector<std::string>& operations);
    // Whether an operation of that name ("all": any) is being held now, its caller waiting in
    // the kernel. Asks without waiting, so that a test can wait for it its own way.
    bool holding(const std::string& operation);
    // Every held operation goes on and answers as usual; nothing is held any more.
    void release();
    // Every operation, the held ones too, fails with ENOTCONN from now on, as over a dropped
    // connection. Cannot be undone.
    void die();

private:
    // The file system's answer to line; raises std::runtime_error for an error or none.
    std::string command(const std::string& line);
    // The file system's next line of answer; false once it has gone.
    bool readLine(std::string& line);
    std::string failure(const std::string& what) const;
    void end();

    std::string temporary_; // the folder made for the log and, unless one is given, the mount
    std::string path_;
    std::string log_;       // the file system's error output
    std::mutex commanding_; // one command and its answer at a time
    int control_ = -1;
    std::string unread_;
    pid_t daemon_ = -1;
    bool mounted_ = false;
};

} // namespace qf::test
