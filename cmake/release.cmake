# The build of the files a user installs (tools/release.sh): Release, no debug
# information, stripped, no build folder named in any file and no link time in the
# Windows image, so that the same sources give the same bytes in any folder.
option(VESTRELLE_RELEASE "Build the files a user installs: stripped, no build paths or time stamps" OFF)
if(NOT VESTRELLE_RELEASE)
  return()
endif()
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  message(FATAL_ERROR "VESTRELLE_RELEASE needs CMAKE_BUILD_TYPE=Release (no debug information)")
endif()

# In the flags rather than add_compile_options: GLFW's target clears its compile options.
foreach(lang C CXX)
  string(APPEND CMAKE_${lang}_FLAGS
         " -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.")
endforeach()
string(APPEND CMAKE_EXE_LINKER_FLAGS " -s")
if(WIN32)
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -Wl,--no-insert-timestamp")
else()
  # Debian's usual hardening of a packaged program.
  foreach(lang C CXX)
    string(APPEND CMAKE_${lang}_FLAGS " -fstack-protector-strong -D_FORTIFY_SOURCE=2")
  endforeach()
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -Wl,-z,relro -Wl,-z,now")
endif()
