/*
 * Binds a fresh UNIX socket to path and then closes it, leaving the name in the file system.
 */
#include "support/SocketFile.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qf::test {

bool makeSocketFile(const std::string& path) {
    sockaddr_un address{};
    // A path as long as sun_path or longer is refused; that keeps room for the terminating zero,
    // which the zeroed address supplies.
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The name stays once the socket is closed.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace qf::test
