/*
 * Tries the idle sources in a fixed order (Wayland idle notices, Mutter's idle monitor, then
 * MIT-SCREEN-SAVER) and returns the first that opens; when all fail it returns null with every
 * reason gathered in `*tried`.
 */
#include <memory>
#include <string>

#include "platform/linux_idle_sources.h"

namespace platform {

std::unique_ptr<IdleSource> openIdleSource(double delaySeconds, std::string* tried) {
    using Opener = std::unique_ptr<IdleSource> (*)(double, std::string*);
    const struct {
        const char* name;
        Opener open;
    } sources[] = {
        {"Wayland idle notices", openWaylandIdleSource},
        {"Mutter's idle monitor", openMutterIdleSource},
        {"MIT-SCREEN-SAVER", openXScreenSaverIdleSource},
    };
    tried->clear();
    for (const auto& source : sources) {
        std::string why;
        if (std::unique_ptr<IdleSource> opened = source.open(delaySeconds, &why)) return opened;
        // Each failed source adds "name: reason", separated from the one before by "; ".
        if (!tried->empty()) *tried += "; ";
        *tried += std::string(source.name) + ": " + why;
    }
    return nullptr;
}

}  // namespace platform
