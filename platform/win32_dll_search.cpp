#include <windows.h>

#include "platform/dll_search.h"

namespace platform {

void restrictLibrarySearch() {
    // Looked up at run time: systems without the loader update lack the function.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault) setDefault(0x00000800 /* LOAD_LIBRARY_SEARCH_SYSTEM32 */);
    // Without it, at least take the current directory out of the search.
    SetDllDirectoryA("");
}

}  // namespace platform
