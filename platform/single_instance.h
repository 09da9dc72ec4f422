#pragma once

namespace platform {

// Creates the process-wide named object `name` and keeps it until the process ends.
// Returns false when another process already holds one of that name (the new handle is
// then released); true otherwise, including when the object could not be created.
bool claimSingleInstance(const char* name);

}  // namespace platform
