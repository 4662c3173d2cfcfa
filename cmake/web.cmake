# The web host's build with Emscripten (scripts/build-web.sh): zlib and libpng compiled from
# Debian's source packages (unpacked by the script into ORBIS_WEB_DEPS_DIR), nlohmann-json's
# headers from the Debian package, then the unchanged core and the SDL-free host files.

set(ORBIS_WEB_DEPS_DIR "" CACHE PATH "Folder with the unpacked zlib, libpng and qrcodegen sources")

# -O2 keeps the build short; WebAssembly's 128-bit vectors let the loops the native build
# vectorises vectorise here too (every current browser has them). Neither changes a result.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-msimd128)
add_link_options(-msimd128)

function(orbis_web_require file)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: run scripts/build-web.sh, which fetches the zlib "
                        "and libpng sources into ORBIS_WEB_DEPS_DIR")
  endif()
endfunction()

# Third-party C code is compiled as its authors ship it: none of our warnings.
function(orbis_web_c_library name dir)
  list(TRANSFORM ARGN PREPEND ${dir}/ OUTPUT_VARIABLE sources)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} SYSTEM PUBLIC ${dir})
  target_compile_options(${name} PRIVATE -w)
endfunction()

set(ORBIS_WEB_ZLIB_DIR ${ORBIS_WEB_DEPS_DIR}/zlib)
orbis_web_require(${ORBIS_WEB_ZLIB_DIR}/zlib.h)
orbis_web_c_library(orbis_web_zlib ${ORBIS_WEB_ZLIB_DIR}
  adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c infback.c
  inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
target_compile_definitions(orbis_web_zlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
add_library(ZLIB::ZLIB ALIAS orbis_web_zlib)

# libpng's default configuration (its prebuilt pnglibconf.h), as Debian's own build uses.
set(ORBIS_WEB_PNG_DIR ${ORBIS_WEB_DEPS_DIR}/libpng)
orbis_web_require(${ORBIS_WEB_PNG_DIR}/png.h)
set(ORBIS_WEB_PNG_CONF ${CMAKE_BINARY_DIR}/web-png-conf)
configure_file(${ORBIS_WEB_PNG_DIR}/scripts/pnglibconf.h.prebuilt
  ${ORBIS_WEB_PNG_CONF}/pnglibconf.h COPYONLY)
orbis_web_c_library(orbis_web_png ${ORBIS_WEB_PNG_DIR}
  png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c
  pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
target_include_directories(orbis_web_png SYSTEM PUBLIC ${ORBIS_WEB_PNG_CONF})
target_link_libraries(orbis_web_png PUBLIC orbis_web_zlib)
add_library(PNG::PNG ALIAS orbis_web_png)

# Header-only: only its own folder joins the include path, so the build machine's other
# headers cannot shadow Emscripten's.
find_path(ORBIS_WEB_JSON_ROOT nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT ORBIS_WEB_JSON_ROOT)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian package nlohmann-json3-dev)")
endif()
set(ORBIS_WEB_JSON_INCLUDE ${CMAKE_BINARY_DIR}/web-json)
file(MAKE_DIRECTORY ${ORBIS_WEB_JSON_INCLUDE})
if(NOT IS_SYMLINK ${ORBIS_WEB_JSON_INCLUDE}/nlohmann)
  file(CREATE_LINK ${ORBIS_WEB_JSON_ROOT}/nlohmann ${ORBIS_WEB_JSON_INCLUDE}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${ORBIS_WEB_JSON_INCLUDE})

# The page: index.html, orbis-web.js and orbis-web.wasm side by side in the build folder.
function(orbis_web_page)
  add_executable(orbis-web ${CMAKE_SOURCE_DIR}/src/host/web/web_main.cpp)
  target_link_libraries(orbis-web PRIVATE orbis_host)
  target_link_options(orbis-web PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=createOrbis -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
    "-sEXPORTED_FUNCTIONS=_malloc,_free"
    "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8")
  # A step of its own, so that a change to the page alone is copied too (a post-build step of
  # orbis-web runs only when the program is linked again).
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/host/web/index.html
            ${CMAKE_CURRENT_BINARY_DIR}/index.html
    DEPENDS ${CMAKE_SOURCE_DIR}/src/host/web/index.html
    VERBATIM)
  add_custom_target(orbis-web-page DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/index.html)
  add_dependencies(orbis-web orbis-web-page)
endfunction()

# qrcodegen's C library, as Debian's libqrcodegen-dev builds it (its header is found bare, as
# through the native package's pkg-config file).
set(ORBIS_WEB_QR_DIR ${ORBIS_WEB_DEPS_DIR}/qrcodegen/c)
orbis_web_require(${ORBIS_WEB_QR_DIR}/qrcodegen.h)
orbis_web_c_library(orbis_web_qrcodegen ${ORBIS_WEB_QR_DIR} qrcodegen.c)
add_library(PkgConfig::QRCODEGEN ALIAS orbis_web_qrcodegen)
