#include "platform/dll_search.h"

namespace platform {

// Shared objects are found through the system's own paths, never beside the program.
void restrictLibrarySearch() {}

}  // namespace platform
