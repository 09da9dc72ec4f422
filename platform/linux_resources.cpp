/*
 * Finds resources embedded in the binary by type and id, scanning kEmbeddedResources in order
 * until its null-type row; bitmaps are simply the "BITMAP" type.
 */
#include "platform/resources.h"

#include <cstring>

#include "platform/linux_embedded_resources.h"

namespace platform {
namespace {

// The first row matching both id and type wins; on a miss `*out` stays empty and false is
// returned.
bool findEmbedded(const char* type, int id, ResourceBytes* out) {
    *out = ResourceBytes{};
    for (const EmbeddedResource* r = kEmbeddedResources; r->type; ++r) {
        if (r->id == id && std::strcmp(r->type, type) == 0) {
            out->data = r->begin;
            out->size = static_cast<std::size_t>(r->end - r->begin);
            return true;
        }
    }
    return false;
}

}  // namespace

bool findResource(const char* type, int id, ResourceBytes* out) {
    return findEmbedded(type, id, out);
}

bool findBitmapResource(int id, ResourceBytes* out) {
    return findEmbedded("BITMAP", id, out);
}

}  // namespace platform
