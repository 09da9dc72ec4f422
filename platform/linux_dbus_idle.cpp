#include "platform/linux_idle_sources.h"

namespace platform {

std::unique_ptr<IdleSource> openMutterIdleSource(double, std::string* why) {
    *why = "not built yet";
    return nullptr;
}

std::vector<std::unique_ptr<ShowBlocker>> openShowBlockers() {
    return {};
}

}  // namespace platform
