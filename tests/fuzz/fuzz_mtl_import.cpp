// Feeds arbitrary text to the MTL reader on its own. A malformed material may only fail
// with the standard errors; a text that reads must give at least the material that the
// reader keeps at its end, with names that hold no line feed and keep no carriage
// return at their end, unless that is all they hold (the line-end trim leaves a text of
// nothing but line ends as it is; a carriage return inside a line is part of the name).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "objl/model_importer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    objl::ModelImporter importer;
    importer.setProgressOutput(nullptr);
    try {
        if (!importer.importMaterialsText(text)) return 0;
    } catch (const std::invalid_argument&) {
        return 0;
    } catch (const std::out_of_range&) {
        return 0;
    }
    if (importer.materials.empty()) std::abort();
    for (const objl::Material& material : importer.materials)
        if (material.name.find('\n') != std::string::npos ||
            (!material.name.empty() && material.name.back() == '\r' &&
             material.name.find_first_not_of('\r') != std::string::npos))
            std::abort();
    return 0;
}
