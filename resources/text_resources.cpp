/*
 * Reads "TEXTFILE" resources through platform::findResource in three ways: shader texts are copied
 * up to their marker into a zero-padded buffer, model texts are copied whole, and mesh data is
 * returned in place.
 */
#include "resources/text_resources.h"

#include <cstring>

#include "platform/resources.h"

int copyTextToMarker(const unsigned char* data, std::size_t size, char* buffer, int capacity) {
    std::size_t limit = capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
    // The limit is the smaller of capacity and size, or 0 without data; for example, capacity 100
    // and a 40-byte resource give 40.
    if (!data || size < limit) limit = data ? size : 0;
    int length = 0;
    while (static_cast<std::size_t>(length) < limit && data[length] != '~') {
        buffer[length] = static_cast<char>(data[length]);
        ++length;
    }
    std::memset(buffer + length, 0, 4);
    return length;
}

int readTextResource(int id, char* buffer, int capacity) {
    platform::ResourceBytes resource;
    bool found = platform::findResource("TEXTFILE", id, &resource);
    // The copy runs whether or not the resource was found, and only the result tells the two cases
    // apart.
    int length = copyTextToMarker(resource.data, resource.size, buffer, capacity);
    return found ? length : -1;
}

bool readModelText(int id, std::string* text) {
    platform::ResourceBytes resource;
    if (!platform::findResource("TEXTFILE", id, &resource)) {
        text->clear();
        return false;
    }
    text->assign(reinterpret_cast<const char*>(resource.data), resource.size);
    return true;
}

const unsigned char* resourceBytes(int id, std::size_t size) {
    platform::ResourceBytes resource;
    if (!platform::findResource("TEXTFILE", id, &resource) || resource.size < size)
        return nullptr;
    return resource.data;
}
