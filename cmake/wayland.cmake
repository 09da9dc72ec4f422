# The Wayland route's libraries and protocol code (Linux only).
#   PkgConfig::WaylandClient, PkgConfig::WaylandEgl, PkgConfig::Egl
#   vestrelle_wayland_protocols(TARGET <target> PROTOCOLS <name>...)
# generates each protocol's client header and glue code with wayland-scanner into the
# build tree and adds them to <target>. The names: xdg-shell, viewporter,
# fractional-scale-v1, ext-idle-notify-v1, idle-inhibit-unstable-v1 (Debian's
# wayland-protocols), kde-idle (org_kde_kwin_idle, Debian's plasma-wayland-protocols),
# wlr-layer-shell-unstable-v1, wlr-virtual-pointer-unstable-v1 (wlroots' source package,
# fetched by tools/fetch_wlroots.sh into third_party/wlr-protocols).
find_package(PkgConfig REQUIRED)
pkg_check_modules(WaylandClient REQUIRED IMPORTED_TARGET wayland-client)
pkg_check_modules(WaylandEgl REQUIRED IMPORTED_TARGET wayland-egl)
pkg_check_modules(Egl REQUIRED IMPORTED_TARGET egl)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
# Plasma's protocols come with a CMake package, not a pkg-config file.
find_package(PlasmaWaylandProtocols REQUIRED)
set(VESTRELLE_WLR_PROTOCOLS ${CMAKE_SOURCE_DIR}/third_party/wlr-protocols CACHE PATH
    "wlroots' protocol XML files (tools/fetch_wlroots.sh puts them here)")

set(vestrelle_protocol_xdg-shell ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml)
set(vestrelle_protocol_viewporter ${WAYLAND_PROTOCOLS_DIR}/stable/viewporter/viewporter.xml)
set(vestrelle_protocol_fractional-scale-v1
    ${WAYLAND_PROTOCOLS_DIR}/staging/fractional-scale/fractional-scale-v1.xml)
set(vestrelle_protocol_ext-idle-notify-v1
    ${WAYLAND_PROTOCOLS_DIR}/staging/ext-idle-notify/ext-idle-notify-v1.xml)
set(vestrelle_protocol_idle-inhibit-unstable-v1
    ${WAYLAND_PROTOCOLS_DIR}/unstable/idle-inhibit/idle-inhibit-unstable-v1.xml)
# NOTE: this XML and the code generated from it carry LGPL-2.1-or-later (its own
# copyright lines); the package's copyright file says so.
set(vestrelle_protocol_kde-idle ${PLASMA_WAYLAND_PROTOCOLS_DIR}/idle.xml)
set(vestrelle_protocol_wlr-layer-shell-unstable-v1
    ${VESTRELLE_WLR_PROTOCOLS}/wlr-layer-shell-unstable-v1.xml)
set(vestrelle_protocol_wlr-virtual-pointer-unstable-v1
    ${VESTRELLE_WLR_PROTOCOLS}/wlr-virtual-pointer-unstable-v1.xml)

function(vestrelle_wayland_protocols)
  cmake_parse_arguments(arg "" "TARGET" "PROTOCOLS" ${ARGN})
  set(out ${CMAKE_BINARY_DIR}/wayland_protocols)
  file(MAKE_DIRECTORY ${out})
  foreach(name IN LISTS arg_PROTOCOLS)
    set(xml ${vestrelle_protocol_${name}})
    if(NOT xml OR NOT EXISTS ${xml})
      message(FATAL_ERROR "Wayland protocol ${name}: no XML at '${xml}' (tools/setup.sh fetches it)")
    endif()
    if(NOT TARGET vestrelle_protocol_${name})
      add_custom_command(
        OUTPUT ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c
        COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${out}/${name}-client-protocol.h
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${out}/${name}-protocol.c
        DEPENDS ${xml} VERBATIM)
      # One object library per protocol, shared by every target that speaks it.
      add_library(vestrelle_protocol_${name} OBJECT ${out}/${name}-protocol.c
                  ${out}/${name}-client-protocol.h)
      target_include_directories(vestrelle_protocol_${name} PUBLIC ${out})
      target_link_libraries(vestrelle_protocol_${name} PUBLIC PkgConfig::WaylandClient)
    endif()
    # Linking an object library puts its objects into the target.
    target_link_libraries(${arg_TARGET} PRIVATE vestrelle_protocol_${name})
  endforeach()
endfunction()
