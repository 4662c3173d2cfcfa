# Installation (cmake --install) and the Debian package (cpack -G DEB, scripts/package.sh):
# the two programs with their manual pages, a desktop entry with its icons, the user guide, the
# copyright file and the changelog.
include(GNUInstallDirs)
# cpack installs what is built; scripts/package.sh builds the packaged targets only, not the
# tests and benchmarks that `all` holds.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS orbis-sim orbis-link RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/orbis-sim.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/orbis-sim-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME orbis-sim.png)
endforeach()
# The manual pages, from the programs' --help and --version (Debian's help2man).
find_program(ORBIS_HELP2MAN help2man)
set(ORBIS_MAN_DIR ${CMAKE_BINARY_DIR}/man)
if(ORBIS_HELP2MAN)
  add_custom_command(OUTPUT ${ORBIS_MAN_DIR}/orbis-sim.1.gz ${ORBIS_MAN_DIR}/orbis-link.1.gz
    COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/make-man-pages.sh $<TARGET_FILE:orbis-sim>
      $<TARGET_FILE:orbis-link> ${ORBIS_MAN_DIR}
    DEPENDS orbis-sim orbis-link ${CMAKE_SOURCE_DIR}/packaging/make-man-pages.sh
    COMMENT "Manual pages of orbis-sim and orbis-link")
  add_custom_target(man-pages ALL
    DEPENDS ${ORBIS_MAN_DIR}/orbis-sim.1.gz ${ORBIS_MAN_DIR}/orbis-link.1.gz)
  install(FILES ${ORBIS_MAN_DIR}/orbis-sim.1.gz ${ORBIS_MAN_DIR}/orbis-link.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man not found: no manual pages (scripts/package.sh installs it)")
endif()

# The README's links into docs/ stay valid: the guide keeps its folder beside it.
set(ORBIS_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orbis-sim)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${ORBIS_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION ${ORBIS_DOC_DIR}
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.script")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${ORBIS_DOC_DIR})
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/changelog)
add_custom_target(package-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${ORBIS_DOC_DIR})

set(CPACK_PACKAGE_NAME orbis-sim)
set(CPACK_PACKAGE_VENDOR "Korvanta")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The summary names the program as its window title does; the description's lines fit the
# 80 columns Debian's tools show.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Korvanta ORBIS Simulator, of a round flight instrument")
set(CPACK_PACKAGE_DESCRIPTION
  "Runs the firmware logic of the ORBIS electronic flight instrument in a window,
with the pictured knob and buttons, or headless for scripts and pictures. Its
GDL 90 bridge link takes traffic and position over UDP or a serial port. The
orbis-link tool decodes GDL 90 streams and raw ADS-B messages, records and
replays the link, and generates traffic.")
set(CPACK_PACKAGE_CONTACT "ORBIS simulator maintainers <orbis-sim@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The run-time libraries (SDL2, libpng, zlib, qrcodegen, the C++ library) from the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
