#include "platform/linux_idle_sources.h"

namespace platform {

std::unique_ptr<IdleSource> openWaylandIdleSource(double, std::string* why) {
    *why = "not built yet";
    return nullptr;
}

}  // namespace platform
