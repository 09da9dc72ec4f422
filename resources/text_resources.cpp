#include "resources/text_resources.h"

#include <cstring>

#include "platform/resources.h"

int readTextResource(int id, char* buffer, int capacity) {
    platform::ResourceBytes resource;
    bool found = platform::findResource("TEXTFILE", id, &resource);
    int length = 0;
    if (found) {
        std::size_t limit = capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
        if (resource.size < limit) limit = resource.size;
        while (static_cast<std::size_t>(length) < limit && resource.data[length] != '~') {
            buffer[length] = static_cast<char>(resource.data[length]);
            ++length;
        }
    }
    std::memset(buffer + length, 0, 4);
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
