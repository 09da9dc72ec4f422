# The Debian package (cpack -G DEB): whatever the install rules put on the system,
# with the dependencies that dpkg-shlibdeps reads from the program.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vestrelle)
set(CPACK_PACKAGE_VENDOR Quillmarsh)
set(CPACK_PACKAGE_CONTACT "Quillmarsh <hello@quillmarsh.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "OpenGL screensaver of two swaying 3D hearts")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Two lit 3D hearts sway in front of a full-screen background of floating,\n"
    "turning, translucent heart balls that a fragment shader ray-traces per pixel.\n"
    "The program goes into the screensaver daemon's folder of display modes;\n"
    "the command vestrelle runs it full screen on the X display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillmarsh.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# Debian wants a changelog beside the copyright file; its date is the release's
# (SOURCE_DATE_EPOCH when set), compressed without a name or time in the header.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(changelog ${CMAKE_BINARY_DIR}/install/changelog)
file(WRITE ${changelog}
"vestrelle (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${CPACK_PACKAGE_CONTACT}  ${changelog_date}
")
execute_process(COMMAND gzip -9nf ${changelog} RESULT_VARIABLE gzip_status)
if(NOT gzip_status EQUAL 0)
  message(FATAL_ERROR "package: gzip failed on ${changelog}")
endif()
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vestrelle)

include(CPack)
