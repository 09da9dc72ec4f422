#include "platform/bitmap.h"

#include "platform/dib.h"
#include "platform/resources.h"

namespace platform {

// The Linux build embeds bitmap resources as device-independent bitmaps, as the
// Windows image stores them; they are decoded here instead of by a drawing interface.
bool readBitmapPixels(int id, int width, int height, BitmapColor* pixels) {
    ResourceBytes resource;
    if (!findBitmapResource(id, &resource)) return false;
    return decodeDib(resource.data, resource.size, width, height, pixels);
}

}  // namespace platform
