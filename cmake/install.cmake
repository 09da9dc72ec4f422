# Installing on Linux ("cmake --install", any prefix, DESTDIR honoured): the program
# where Debian's screensaver daemon looks for its programs, a link to it on the search
# path, the daemon's settings file and the manual page.
if(WIN32)
  return()
endif()
include(GNUInstallDirs)

install(TARGETS vestrelle RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)

# bin/vestrelle -> ../libexec/xscreensaver/vestrelle: relative, so the tree can move.
file(RELATIVE_PATH vestrelle_link_target /${CMAKE_INSTALL_BINDIR}
     /${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver/vestrelle)
install(CODE "
  set(bin_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin_dir}\")
  message(STATUS \"Installing: \${bin_dir}/vestrelle -> ${vestrelle_link_target}\")
  file(CREATE_LINK \"${vestrelle_link_target}\" \"\${bin_dir}/vestrelle\" SYMBOLIC)
")

install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/vestrelle.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/vestrelle.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
