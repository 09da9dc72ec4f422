/*
 * Finds a resource by type and numeric id in the module that started the process and yields a
 * pointer to its bytes with their size.
 */
#include "platform/resources.h"

#include <windows.h>

namespace platform {
namespace {

bool findIn(LPCSTR type, int id, ResourceBytes* out) {
    *out = ResourceBytes{};
    HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(id), type);
    if (!info) return false;
    HGLOBAL loaded = LoadResource(nullptr, info);
    if (!loaded) return false;
    const void* bytes = LockResource(loaded);
    if (!bytes) return false;
    out->data = static_cast<const unsigned char*>(bytes);
    out->size = SizeofResource(nullptr, info);
    return true;
}

}  // namespace

bool findResource(const char* type, int id, ResourceBytes* out) {
    return findIn(type, id, out);
}

bool findBitmapResource(int id, ResourceBytes* out) {
    return findIn(MAKEINTRESOURCEA(2) /* RT_BITMAP */, id, out);
}

}  // namespace platform
