# Where everything goes on `cmake --install`, and the Debian package made
# from the same rules by `cpack -G DEB`.
#
# The desktop files share one reverse-domain id: the desktop entry, the
# AppStream metainfo, the icon and the file type's package are all named
# after it, so the desktop finds each from the others.
set(MORVANE_APP_ID io.github.morvane.Morvane)
set(CMAKE_INSTALL_DOCDIR share/doc/morvane)
include(GNUInstallDirs)

set(MORVANE_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/desktop)
set(MORVANE_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)

# Manual pages and the changelog carry the project's version and are
# installed compressed, without a time stamp, as Debian wants them.
find_program(MORVANE_GZIP gzip REQUIRED)
function(morvane_gzipped_file source name)
  configure_file(${source} ${MORVANE_GENERATED_DIR}/${name} @ONLY)
  add_custom_command(
    OUTPUT ${MORVANE_GENERATED_DIR}/${name}.gz
    COMMAND ${MORVANE_GZIP} -9nf -k ${name}
    DEPENDS ${MORVANE_GENERATED_DIR}/${name}
    WORKING_DIRECTORY ${MORVANE_GENERATED_DIR}
    COMMENT "Compressing ${name}")
  set_property(GLOBAL APPEND PROPERTY MORVANE_GZIPPED
    ${MORVANE_GENERATED_DIR}/${name}.gz)
endfunction()

morvane_gzipped_file(${PROJECT_SOURCE_DIR}/man/morvane-run.1.in morvane-run.1)
morvane_gzipped_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in changelog)
install(TARGETS morvane-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${MORVANE_GENERATED_DIR}/morvane-run.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MORVANE_DESKTOP_DIR}/completions/morvane-run
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${MORVANE_GENERATED_DIR}/changelog.gz
  ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET morvane)
  morvane_gzipped_file(${PROJECT_SOURCE_DIR}/man/morvane.1.in morvane.1)
  install(TARGETS morvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The diagram's layout process, which only the program starts.
  install(TARGETS morvane-layout
    RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/morvane)
  install(FILES ${MORVANE_GENERATED_DIR}/morvane.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${MORVANE_DESKTOP_DIR}/completions/morvane
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  install(FILES ${MORVANE_DESKTOP_DIR}/${MORVANE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${MORVANE_DESKTOP_DIR}/${MORVANE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${MORVANE_DESKTOP_DIR}/${MORVANE_APP_ID}.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(FILES ${MORVANE_DESKTOP_DIR}/icons/${MORVANE_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The .dfa file type's icon, named after its MIME type.
  set(mime_icon application-x-morvane-dfa)
  install(FILES ${MORVANE_DESKTOP_DIR}/icons/mimetypes/${mime_icon}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${MORVANE_DESKTOP_DIR}/icons/${size}x${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${MORVANE_APP_ID}.png)
    install(FILES ${MORVANE_DESKTOP_DIR}/icons/mimetypes/${size}x${size}.png
      DESTINATION
        ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes
      RENAME ${mime_icon}.png)
  endforeach()
endif()

get_property(gzipped GLOBAL PROPERTY MORVANE_GZIPPED)
add_custom_target(morvane_gzipped_files ALL DEPENDS ${gzipped})

# The Debian package. Its Depends come from the shared libraries the
# programs link (dpkg-shlibdeps), plus Qt's platform plugins, without which
# the desktop program cannot open a window.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Morvane developers")
set(CPACK_PACKAGE_CONTACT
  "The Morvane developers <morvane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "workbench for deterministic finite automata")
# The extended description, after the summary line; CPack indents it and
# marks the empty line as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Morvane builds deterministic finite automata over 8-bit characters by
hand: compose an alphabet from character classes and single characters,
add states, choose every transition and which states accept, then trace
test strings through the automaton step by step.

morvane-run traces strings through the same .dfa files from the command
line, prints their state tables or draws them with Graphviz.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/morvane/morvane")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "graphviz, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
