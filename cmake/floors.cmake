# vestrelle_floor(TARGET FOLDER...): TARGET sees the headers of the source folders
# FOLDER... only. Each target gets a folder of its own in the build tree that holds a
# link to each of those source folders, and that folder is its only way to our headers:
# `#include "app/x.h"` from a floor below app finds nothing there and fails to build.
function(vestrelle_floor target)
  set(view ${CMAKE_BINARY_DIR}/floors/${target})
  file(MAKE_DIRECTORY ${view})
  foreach(folder IN LISTS ARGN)
    if(NOT IS_SYMLINK ${view}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
endfunction()

# The floors in order, each with the folders it may include.
set(VESTRELLE_FLOOR_base base)
set(VESTRELLE_FLOOR_platform base platform)
set(VESTRELLE_FLOOR_resources base platform resources)
set(VESTRELLE_FLOOR_objl base platform resources objl)
set(VESTRELLE_FLOOR_geometry base platform resources objl geometry)
set(VESTRELLE_FLOOR_render base platform resources objl geometry render)
set(VESTRELLE_FLOOR_audio base platform resources audio)
set(VESTRELLE_FLOOR_app base platform resources objl geometry render audio app)
