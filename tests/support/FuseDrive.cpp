/*
 * Mounts a FUSE mirror served by a python child process and steers it over a line protocol on a
 * UNIX socket pair. skipReason() runs its checks once per process, in order (device node,
 * capability, opening the device, a trial mount, importing fusepy), and keeps the first failure as
 * text. The constructor forks the interpreter with the socket as its input and output and a log
 * file as its error output. It waits for "ready", then proves the mount by comparing device
 * numbers. Commands are single lines sent under a mutex, each answered by one line. end() releases
 * held calls, unmounts, closes the socket so the child stops, reaps it and removes the temporary
 * folders.
 */
#include "support/FuseDrive.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qf::test {

namespace {

// The system's own interpreter, which the Debian package of fusepy serves; a python of the
// user's earlier on PATH would not have it.
constexpr const char* kPython = "/usr/bin/python3";
// The script's path comes from the QF_DRIVE_FS macro; it is passed to the interpreter as its first
// argument.
constexpr const char* kScript = QF_DRIVE_FS;

bool canMount() {
    // Mounting is CAP_SYS_ADMIN's; root in a container may lack it.
    std::ifstream status("/proc/self/status");
    // The text after the 7-character "CapEff:" prefix is a hex mask; the shifted bit is read as
    // the capability that mounting needs.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("CapEff:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> 21) & 1;
    // No CapEff line, for instance with /proc unreadable, counts as lacking the capability.
    return false;
}

// True only if the interpreter was spawned and exited normally with status 0; a failed spawn, an
// import error or a death by signal all read as missing.
bool pythonHasFusepy() {
    if (::access(kPython, X_OK) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 go to /dev/null so that an import error does not clutter the test's
    // output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* const argv[] = {const_cast<char*>(kPython), const_cast<char*>("-c"),
                          const_cast<char*>("import fusepy"), nullptr};
    pid_t child = -1;
    const bool started = ::posix_spawn(&child, kPython, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A security profile (a container's) may refuse the mount even to root with the device. Tried
// with the mount call libfuse makes, on an empty folder, and undone at once: nobody serves the
// device, and closing it ends the connection.
int mountRefusal(int fuse) {
    // mkdtemp fills in the XXXXXX in place, which is why it writes through data() of a mutable
    // string.
    std::string folder = "/tmp/quillfen-fuse-trial.XXXXXX";
    if (!::mkdtemp(folder.data()))
        return errno;
    // The options of the kernel's fuse mount: the opened device descriptor, the root's mode and
    // the owner ids.
    const std::string options =
        "fd=" + std::to_string(fuse) + ",rootmode=40000,user_id=0,group_id=0";
    const int refusal = ::mount("quillfen-trial", folder.c_str(), "fuse", MS_NOSUID | MS_NODEV,
                                options.c_str()) == 0
                            ? 0
                            : errno;
    // Only a mount that succeeded is undone, and detached so that no one waits on a device nobody
    // serves.
    if (refusal == 0)
        ::umount2(folder.c_str(), MNT_DETACH);
    ::rmdir(folder.c_str());
    return refusal;
}

// The cheapest checks come first, and the first failure is returned; an empty string means a drive
// can be mounted.
std::string whyNot() {
    struct stat device {};
    if (::stat("/dev/fuse", &device) != 0 || !S_ISCHR(device.st_mode))
        return "/dev/fuse is missing (load the kernel's fuse module: modprobe fuse; a container "
               "must be given the device)";
    if (!canMount())
        return "mounting a FUSE drive needs root (CAP_SYS_ADMIN)";
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0)
        return "/dev/fuse cannot be opened (a container must be allowed the device)";
    // The device is closed whatever the trial gave, so a refused mount leaves nothing open.
    const int refusal = mountRefusal(fuse);
    ::close(fuse);
    if (refusal != 0)
        return "a FUSE mount is refused here (" + std::string(std::strerror(refusal)) +
               "; a container's security profile must allow it)";
    if (!pythonHasFusepy())
        return std::string(kPython) +
               " cannot import fusepy (apt-get install python3-fusepy, which brings libfuse2)";
    return {};
}

// Gives 0 when stat fails, so two failing paths compare equal and the constructor then reports the
// mount as absent.
dev_t deviceOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : dev_t{0};
}

} // namespace

std::string FuseDrive::skipReason() {
    // A function-local static, so the trial mount and the python spawn run once per process, even
    // with several threads asking.
    static const std::string reason = whyNot();
    return reason;
}

FuseDrive::FuseDrive(const std::string& source, const std::string& mountPoint) {
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR is used only when it is set and not empty.
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillfen-drive.XXXXXX";
    if (!::mkdtemp(folder.data()))
        throw std::runtime_error("FuseDrive: no temporary folder in " + folder);
    temporary_ = folder;
    log_ = temporary_ + "/drive.log";
    // A given mount point is used as it stands and never created or removed; only the folder's own
    // "drive" is made.
    path_ = mountPoint.empty() ? temporary_ + "/drive" : mountPoint;
    if (mountPoint.empty())
        ::mkdir(path_.c_str(), 0755);

    int pair[2];
    const int log = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // control_ and daemon_ are still -1 here, so end() only removes the temporary folder.
    if (log < 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        if (log >= 0)
            ::close(log);
        end();
        throw std::runtime_error("FuseDrive: cannot make the control channel");
    }
    // argv is built before the fork so that the child needs no allocation before execv.
    const char* argv[] = {kPython, kScript, source.c_str(), path_.c_str(), "--stdin", nullptr};
    daemon_ = ::fork();
    if (daemon_ == 0) {
        // Only async-signal-safe calls from here: the test runs threads. The copies lose
        // close-on-exec, the originals close.
        ::dup2(pair[1], 0);
        ::dup2(pair[1], 1);
        ::dup2(log, 2);
        ::execv(kPython, const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(pair[1]);
    ::close(log);
    control_ = pair[0];
    // A negative daemon_ means the fork failed; readLine fails when the child exits before
    // answering, as after a failed execv with status 127.
    std::string said;
    // The file system says "ready" once the kernel has started it on the mount.
    if (daemon_ < 0 || !readLine(said) || said != "ready") {
        const std::string why =
            failure("FuseDrive: " + source + " could not be mounted on " + path_);
        end();
        throw std::runtime_error(why);
    }
    // Set before the device check so that end() unmounts even when that check throws.
    mounted_ = true;
    // The parent is the text before the last '/', e.g. "/tmp/quillfen-drive.ab12/drive" gives
    // "/tmp/quillfen-drive.ab12"; the same st_dev on both means nothing is mounted there.
    const std::string parent = path_.substr(0, path_.find_last_of('/'));
    if (deviceOf(path_) == deviceOf(parent)) {
        const std::string why = failure("FuseDrive: the mount on " + path_ + " is not there");
        end();
        throw std::runtime_error(why);
    }
}

FuseDrive::~FuseDrive() {
    end();
}

void FuseDrive::end() {
    if (control_ >= 0) {
        // Held callers go on normally, and so leave the mount.
        try {
            command("release");
        } catch (const std::runtime_error&) {
            // The file system has gone already, letting them go with it.
        }
    }
    // A plain unmount first; if something still holds it busy, it is detached lazily.
    if (mounted_ && ::umount2(path_.c_str(), 0) != 0)
        ::umount2(path_.c_str(), MNT_DETACH);
    // The end of its input tells the file system to stop; it takes its mount away should the
    // unmount above have failed.
    if (control_ >= 0)
        ::close(control_);
    // Reset so that a repeated call skips the release, the close and the wait.
    control_ = -1;
    if (daemon_ > 0)
        ::waitpid(daemon_, nullptr, 0);
    daemon_ = -1;
    // Removes only the folder made by the constructor, never a mount point given by the caller.
    if (path_ == temporary_ + "/drive")
        ::rmdir(path_.c_str());
    ::unlink(log_.c_str());
    ::rmdir(temporary_.c_str());
}

void FuseDrive::delay(double seconds) {
    std::ostringstream line;
    // The double is written by the stream, e.g. 0.5 gives "delay 0.5".
    line << "delay " << seconds;
    command(line.str());
}

void FuseDrive::hang(const std::vector<std::string>& operations) {
    // e.g. {"read", "open"} gives "hang read open".
    std::string line = "hang";
    for (const std::string& operation : operations)
        line += " " + operation;
    command(line);
}

bool FuseDrive::holding(const std::string& operation) {
    // An answer starting with "error" has already raised in command(); any other answer but yes or
    // no raises here.
    const std::string said = command("held " + operation);
    if (said != "yes" && said != "no")
        throw std::runtime_error("FuseDrive: 'held " + operation + "': " + said);
    return said == "yes";
}

void FuseDrive::release() {
    command("release");
}

void FuseDrive::die() {
    command("die");
}

// The lock spans the send and the read, so with several threads each answer goes to the command
// that asked for it.
std::string FuseDrive::command(const std::string& line) {
    std::lock_guard lock(commanding_);
    const std::string sent = line + "\n";
    std::string said;
    // MSG_NOSIGNAL makes a gone peer an EPIPE error rather than a SIGPIPE that would end the test;
    // a short send counts as no answer.
    if (::send(control_, sent.data(), sent.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(sent.size()) ||
        !readLine(said))
        throw std::runtime_error(failure("FuseDrive: '" + line + "' got no answer"));
    if (said.rfind("error", 0) == 0)
        throw std::runtime_error("FuseDrive: '" + line + "': " + said);
    return said;
}

// Bytes past the first newline stay in unread_ for the next call; e.g. "ok\nyes\n" in one recv
// returns "ok" and keeps "yes\n".
bool FuseDrive::readLine(std::string& line) {
    for (;;) {
        if (const auto end = unread_.find('\n'); end != std::string::npos) {
            line = unread_.substr(0, end);
            unread_.erase(0, end + 1);
            return true;
        }
        char buffer[256];
        const ssize_t got = ::recv(control_, buffer, sizeof buffer, 0);
        // An interrupted recv is retried; end of stream or any other error ends with false.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        unread_.append(buffer, static_cast<std::size_t>(got));
    }
}

// The whole log is appended; a missing or unreadable log adds nothing after the colon.
std::string FuseDrive::failure(const std::string& what) const {
    std::ifstream log(log_);
    std::ostringstream said;
    said << log.rdbuf();
    return what + "; the file system said: " + said.str();
}

} // namespace qf::test
