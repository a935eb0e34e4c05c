# Installed like any desktop program: the executable in bin/, its pictures in
# share/migotek/dane (found from the executable's place), a desktop entry, an
# icon and AppStream metainfo; CPack makes a Debian package of it.
set(APP_ID org.migotek.Migotek)

install(TARGETS migotek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped (the package, `cmake --install --strip`) as Debian strips an
# executable: its symbols, and the compilers' notes in .comment and .note,
# which nothing reads.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/migotek\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
# A child's session for the display manager: the toy alone in cage.
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/migotek-session DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/migotek-session.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/wayland-sessions
  RENAME migotek.desktop)
install(FILES ${DANE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/migotek/dane)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(MIGOTEK_MAINTAINER "The Migotek developers <migotek@example.org>" CACHE STRING
  "Maintainer named in the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME migotek)
set(CPACK_PACKAGE_VENDOR "The Migotek developers")
set(CPACK_PACKAGE_CONTACT "${MIGOTEK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen mouse toy for small children")
set(CPACK_PACKAGE_DESCRIPTION "Migotek is a full-screen toy for children of two to four who are learning
to use a mouse. Holding the left button paints fish, crawling bugs, a snake,
flies, shapes, leaf tiles, letters, balls, seeds or confetti; the right
button pops them and the wheel throws flakes. An adult picks tools and
switches effects on a panel that slides down from the top edge. While it
runs, the keyboard stays inside the toy and the screen never blanks; Alt+F4
ends it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MIGOTEK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries the executable links are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The child's session runs the toy in cage; the toy plays on any desktop
# without it. The letters' names need eSpeak NG's voices; without them the
# toy only stays silent about the names.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cage, espeak-ng-data")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian wants a copyright file and a compressed changelog in the package's
# documentation folder; gzip -n keeps the package reproducible.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in ${CMAKE_BINARY_DIR}/debian-doc/changelog.Debian @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/migotek.6 ${CMAKE_BINARY_DIR}/debian-doc/migotek.6 COPYONLY)
# The child's session's command is described in the toy's page.
configure_file(${CMAKE_CURRENT_LIST_DIR}/migotek-session.6 ${CMAKE_BINARY_DIR}/debian-doc/migotek-session.6 COPYONLY)
# The Polish page keeps the English one's name, in the Polish manual's folder.
configure_file(${CMAKE_CURRENT_LIST_DIR}/migotek.pl.6 ${CMAKE_BINARY_DIR}/debian-doc/pl/migotek.6 COPYONLY)
find_program(GZIP gzip REQUIRED)
set(DOC_GZ ${CMAKE_BINARY_DIR}/debian-doc/changelog.Debian.gz ${CMAKE_BINARY_DIR}/debian-doc/migotek.6.gz
  ${CMAKE_BINARY_DIR}/debian-doc/migotek-session.6.gz ${CMAKE_BINARY_DIR}/debian-doc/pl/migotek.6.gz)
add_custom_command(OUTPUT ${DOC_GZ}
  COMMAND ${GZIP} -9nkf ${CMAKE_BINARY_DIR}/debian-doc/changelog.Debian ${CMAKE_BINARY_DIR}/debian-doc/migotek.6
    ${CMAKE_BINARY_DIR}/debian-doc/migotek-session.6 ${CMAKE_BINARY_DIR}/debian-doc/pl/migotek.6
  DEPENDS ${CMAKE_BINARY_DIR}/debian-doc/changelog.Debian ${CMAKE_BINARY_DIR}/debian-doc/migotek.6
    ${CMAKE_BINARY_DIR}/debian-doc/migotek-session.6 ${CMAKE_BINARY_DIR}/debian-doc/pl/migotek.6)
add_custom_target(debian-doc ALL DEPENDS ${DOC_GZ})
install(FILES ${CMAKE_BINARY_DIR}/debian-doc/migotek.6.gz ${CMAKE_BINARY_DIR}/debian-doc/migotek-session.6.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/debian-doc/pl/migotek.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/pl/man6)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/debian-doc/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME migotek)

include(CPack)
