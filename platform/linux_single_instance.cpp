#include <errno.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include "platform/single_instance.h"

namespace platform {

// An abstract-namespace socket bound to the name: the kernel refuses a second bind of
// the same name and frees it when the owning process dies, however it dies.
bool claimSingleInstance(const char* name) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::size_t length = std::strlen(name);
    if (length > sizeof(addr.sun_path) - 1) length = sizeof(addr.sun_path) - 1;
    std::memcpy(addr.sun_path + 1, name, length);  // sun_path[0] == 0: abstract name
    socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), size) != 0) {
        bool taken = errno == EADDRINUSE;
        close(fd);
        return !taken;
    }
    return true;  // the socket stays open until the process ends
}

}  // namespace platform
