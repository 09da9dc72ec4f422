#include <errno.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/single_instance.h"

namespace platform {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The X display a run draws on, as "host:number": ":0", ":0.0" and "unix:0" name the
// same display.
std::string displayKey(std::string display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return display;
    const std::size_t dot = display.find('.', colon);
    if (dot != std::string::npos) display.erase(dot);
    if (display.compare(0, colon, "unix") == 0) display.erase(0, colon);
    return display;
}

// The compositor's socket as a path: a bare name lies in the user's runtime folder.
std::string compositorKey() {
    const std::string name = variable("WAYLAND_DISPLAY");
    if (name.empty() || name[0] == '/') return name;
    return variable("XDG_RUNTIME_DIR") + "/" + name;
}

}  // namespace

// An abstract-namespace socket bound to the name: the kernel refuses a second bind of
// the same name and frees it when the owning process dies, however it dies. The name
// carries the user and the displays the run draws on, so the guard holds within one
// session, as a session's named objects do on Windows: another user, another X display
// or another compositor runs a copy of its own.
bool claimSingleInstance(const char* name) {
    const std::string full = std::string(name) + "." + std::to_string(getuid()) + "." + compositorKey() +
                             "." + displayKey(variable("DISPLAY"));
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::size_t length = full.size();
    if (length > sizeof(addr.sun_path) - 1) length = sizeof(addr.sun_path) - 1;
    // sun_path[0] == 0: an abstract name.
    std::memcpy(addr.sun_path + 1, full.data(), length);
    socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), size) != 0) {
        bool taken = errno == EADDRINUSE;
        close(fd);
        return !taken;
    }
    return true;  // the socket stays open until the process ends
}

}  // namespace platform
