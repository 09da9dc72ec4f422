#pragma once

namespace platform {

// Creates the named object `name` for this session (the user and the display it draws
// on) and keeps it until the process ends. Returns false when another process of the
// session already holds one of that name (the new handle is then released); true
// otherwise, including when the object could not be created.
bool claimSingleInstance(const char* name);

}  // namespace platform
