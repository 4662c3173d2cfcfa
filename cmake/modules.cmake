# One library per folder of src/, each compiled against the folders it declares and nothing
# else, so that an include across an undeclared boundary fails to compile.
#
# Every module gets its own include root in the build tree holding a link to its folder; a
# module sees its own root and the roots of its dependencies (transitively). The lower layers
# are static libraries with exact dependencies. The upper layers (pages, ui, the cadence...)
# reach each other through the instrument aggregate: they are object libraries that see every
# upper root, and orbis_core gathers their objects into one archive, so that their mutual
# references need no link-order games.

set(ORBIS_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)
set_property(GLOBAL PROPERTY ORBIS_UPPER_MODULES "")

# The include root of module NAME exposing src/DIR as "DIR/...".
function(orbis_module_root name dir out)
  set(root ${ORBIS_INCLUDE_ROOTS}/${name})
  get_filename_component(parent ${root}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${dir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The sources of src/DIR (not its subfolders), optionally only those matching ONLY or without
# those matching EXCEPT (regular expressions on the file name).
function(orbis_module_sources dir only except out)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  if(only)
    list(FILTER sources INCLUDE REGEX "/(${only})[^/]*$")
  endif()
  if(except)
    list(FILTER sources EXCLUDE REGEX "/(${except})[^/]*$")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# orbis_static_module(NAME DIR dir [ONLY regex] [EXCEPT regex] [DEPS targets...]): a static
# library with exactly the dependencies given.
function(orbis_static_module name)
  cmake_parse_arguments(M "" "DIR;ONLY;EXCEPT" "DEPS" ${ARGN})
  orbis_module_sources(${M_DIR} "${M_ONLY}" "${M_EXCEPT}" sources)
  orbis_module_root(${name} ${M_DIR} root)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# orbis_aggregate_module(NAME DIR dir [ONLY regex] [EXCEPT regex]): a folder that works
# through the instrument aggregate.
function(orbis_aggregate_module name)
  cmake_parse_arguments(M "" "DIR;ONLY;EXCEPT" "" ${ARGN})
  orbis_module_sources(${M_DIR} "${M_ONLY}" "${M_EXCEPT}" sources)
  orbis_module_root(${name} ${M_DIR} root)
  if(sources)
    add_library(${name} OBJECT ${sources})
  else()
    add_library(${name} INTERFACE)
  endif()
  set_property(GLOBAL APPEND PROPERTY ORBIS_UPPER_MODULES ${name})
  set_property(GLOBAL APPEND PROPERTY ORBIS_UPPER_ROOTS ${root})
endfunction()

# The aggregate: every upper root and the lower libraries, then the archive of the upper
# modules' objects.
function(orbis_core_library name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  get_property(modules GLOBAL PROPERTY ORBIS_UPPER_MODULES)
  get_property(roots GLOBAL PROPERTY ORBIS_UPPER_ROOTS)
  add_library(orbis_aggregate INTERFACE)
  target_include_directories(orbis_aggregate INTERFACE ${roots})
  target_link_libraries(orbis_aggregate INTERFACE ${M_DEPS})
  set(objects "")
  foreach(m IN LISTS modules)
    get_target_property(type ${m} TYPE)
    if(type STREQUAL "OBJECT_LIBRARY")
      target_link_libraries(${m} PUBLIC orbis_aggregate)
      list(APPEND objects $<TARGET_OBJECTS:${m}>)
    endif()
  endforeach()
  add_library(${name} STATIC ${objects})
  target_link_libraries(${name} PUBLIC orbis_aggregate)
endfunction()
