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
# Manual pages are installed compressed, as Debian's policy asks; -n keeps the name and
# time out of the file, so the same page gives the same bytes.
set(man_page ${CMAKE_SOURCE_DIR}/resources/linux/vestrelle.6)
execute_process(COMMAND gzip -9 -n -c ${man_page} OUTPUT_FILE ${CMAKE_BINARY_DIR}/vestrelle.6.gz
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install: gzip could not compress ${man_page}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${man_page})
install(FILES ${CMAKE_BINARY_DIR}/vestrelle.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# What a desktop needs to start the self-timed run with the session, off until the user
# turns it on: a systemd user unit, and an XDG autostart entry to copy into
# ~/.config/autostart. Both name the program by the prefix given at install time, so
# they are made then.
foreach(startup vestrelle-idle.service vestrelle-idle.desktop)
  install(CODE "
    set(bindir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    configure_file(${CMAKE_SOURCE_DIR}/resources/linux/${startup}.in
                   ${CMAKE_BINARY_DIR}/install/${startup} @ONLY)")
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/install/vestrelle-idle.service DESTINATION lib/systemd/user)
install(FILES ${CMAKE_BINARY_DIR}/install/vestrelle-idle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/vestrelle)
