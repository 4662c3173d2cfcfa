# Installation (cmake --install) and the Debian package (cpack -G DEB, scripts/package.sh):
# the two programs, a desktop entry with its icons, and the user guide.
include(GNUInstallDirs)

install(TARGETS orbis-sim orbis-link RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/orbis-sim.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/orbis-sim-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME orbis-sim.png)
endforeach()
# The README's links into docs/ stay valid: the guide keeps its folder beside it.
set(ORBIS_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orbis-sim)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${ORBIS_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION ${ORBIS_DOC_DIR}
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.script")

set(CPACK_PACKAGE_NAME orbis-sim)
set(CPACK_PACKAGE_VENDOR "Korvanta")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Desktop simulator of the ORBIS round electronic flight instrument")
set(CPACK_PACKAGE_DESCRIPTION
  "Runs the firmware logic of the ORBIS instrument in an SDL window or headless, with a GDL 90 bridge link over UDP or a serial port, and the orbis-link decoding tool.")
set(CPACK_PACKAGE_CONTACT "ORBIS simulator maintainers <orbis-sim@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The run-time libraries (SDL2, libpng, zlib, qrcodegen, the C++ library) from the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
