#pragma once

namespace platform {

// One file embedded by the Linux build, as listed in the resource script.
struct EmbeddedResource {
    const char* type;  // "TEXTFILE", "BITMAP", ...
    int id;
    const unsigned char* begin;
    const unsigned char* end;
};

// Generated from the resource script; ends with a row whose type is null.
extern const EmbeddedResource kEmbeddedResources[];

}  // namespace platform
