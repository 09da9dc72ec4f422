#pragma once

namespace platform {

// Makes every library the process loads from now on come from the system directory
// only, so that no library planted beside the executable (a downloads folder) is ever
// loaded in place of a system one. Nothing to do on Linux.
void restrictLibrarySearch();

}  // namespace platform
