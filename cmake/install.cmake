# What `cmake --install` puts on a Linux system (and what the package carries): the
# program in the screensaver daemon's folder, a command of the same name in bin, the
# daemon's settings file, the manual page and the licence as the Debian copyright file.
include(GNUInstallDirs)

set(VESTRELLE_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
install(TARGETS vestrelle RUNTIME DESTINATION ${VESTRELLE_HACK_DIR})

# bin/vestrelle -> ../libexec/xscreensaver/vestrelle, relative so that it holds under
# any prefix and in a staging folder.
file(RELATIVE_PATH link_target /${CMAKE_INSTALL_BINDIR} /${VESTRELLE_HACK_DIR}/vestrelle)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
file(CREATE_LINK ${link_target} ${CMAKE_BINARY_DIR}/install/vestrelle SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install/vestrelle DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vestrelle
        RENAME copyright)

# The screensaver daemon's settings file, and the manual page.
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/vestrelle.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/vestrelle.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
