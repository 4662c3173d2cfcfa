# One library per folder of src/, each compiled against the folders it declares and nothing
# else, so that an include across an undeclared boundary fails to compile.
#
# Every module gets its own include root in the build tree holding a link to its folder (or to
# the files of a cut); a module sees its own root and the roots of its dependencies
# (transitively). The lower layers are static libraries with exact dependencies. The upper
# layers (pages, ui, the cadence...) are object libraries with declared dependencies too;
# those that still include the instrument aggregate see every upper root besides. orbis_core
# gathers their objects into one archive.

set(ORBIS_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)
set_property(GLOBAL PROPERTY ORBIS_UPPER_MODULES "")

# Keeps in the list named VAR the files whose names match ONLY (when given) and not EXCEPT. A
# function, not a macro: a macro would expand the patterns' escapes a second time.
function(orbis_filter_files var only except)
  set(files ${${var}})
  if(only)
    list(FILTER files INCLUDE REGEX "/(${only})[^/]*$")
  endif()
  if(except)
    list(FILTER files EXCLUDE REGEX "/(${except})[^/]*$")
  endif()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# The include root of module NAME exposing src/DIR as "DIR/...": the whole folder, or, for a
# library cut out of a folder (ONLY) or the rest of a folder after its cuts (EXCEPT), just those
# files, so that the other part of the folder stays out of its sight.
function(orbis_module_root name dir only except out)
  set(root ${ORBIS_INCLUDE_ROOTS}/${name})
  if(only OR except)
    # A link to the whole folder (left by an older build tree) goes first: the files' links are
    # made inside the root, never inside the source folder.
    if(IS_SYMLINK ${root}/${dir})
      file(REMOVE ${root}/${dir})
    endif()
    file(MAKE_DIRECTORY ${root}/${dir})
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.h)
    orbis_filter_files(files "${only}" "${except}")
    # Links to files that have left the cut (or the folder) go too.
    set(leaves "")
    foreach(f IN LISTS files)
      get_filename_component(leaf ${f} NAME)
      list(APPEND leaves ${leaf})
    endforeach()
    file(GLOB present ${root}/${dir}/*.h)
    foreach(link IN LISTS present)
      get_filename_component(leaf ${link} NAME)
      if(NOT leaf IN_LIST leaves)
        file(REMOVE ${link})
      endif()
    endforeach()
    foreach(f IN LISTS files)
      get_filename_component(leaf ${f} NAME)
      if(NOT IS_SYMLINK ${root}/${dir}/${leaf})
        file(CREATE_LINK ${f} ${root}/${dir}/${leaf} SYMBOLIC)
      endif()
    endforeach()
  else()
    get_filename_component(parent ${root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(IS_DIRECTORY ${root}/${dir} AND NOT IS_SYMLINK ${root}/${dir})
      file(REMOVE_RECURSE ${root}/${dir})
    endif()
    if(NOT IS_SYMLINK ${root}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The sources of src/DIR (not its subfolders), optionally only those matching ONLY or without
# those matching EXCEPT (regular expressions on the file name).
function(orbis_module_sources dir only except out)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  orbis_filter_files(sources "${only}" "${except}")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# orbis_static_module(NAME DIR dir [ONLY regex] [EXCEPT regex] [DEPS targets...]): a static
# library with exactly the dependencies given.
function(orbis_static_module name)
  cmake_parse_arguments(M "" "DIR;ONLY;EXCEPT" "DEPS" ${ARGN})
  orbis_module_sources(${M_DIR} "${M_ONLY}" "${M_EXCEPT}" sources)
  orbis_module_root(${name} ${M_DIR} "${M_ONLY}" "${M_EXCEPT}" root)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    # Headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# orbis_upper_module(NAME DIR dir [ONLY regex] [EXCEPT regex] [AGGREGATE] [DEPS targets...]):
# an object library of the upper layers, compiled against its own folder and the libraries it
# declares (which must not form a cycle: CMake refuses one between object libraries). AGGREGATE
# marks a folder some of whose files still include the instrument aggregate: those see every
# upper folder, privately, so that the folders above them do not.
function(orbis_upper_module name)
  cmake_parse_arguments(M "AGGREGATE" "DIR;ONLY;EXCEPT" "DEPS" ${ARGN})
  orbis_module_sources(${M_DIR} "${M_ONLY}" "${M_EXCEPT}" sources)
  orbis_module_root(${name} ${M_DIR} "${M_ONLY}" "${M_EXCEPT}" root)
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY ORBIS_UPPER_MODULES ${name})
  set_property(GLOBAL APPEND PROPERTY ORBIS_UPPER_ROOTS ${root})
  if(M_AGGREGATE)
    set_property(GLOBAL APPEND PROPERTY ORBIS_AGGREGATE_USERS ${name})
  endif()
endfunction()

# The aggregate (every upper root and the lower libraries) for the folders that still use it,
# then the archive of the upper modules' objects.
function(orbis_core_library name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  get_property(modules GLOBAL PROPERTY ORBIS_UPPER_MODULES)
  get_property(roots GLOBAL PROPERTY ORBIS_UPPER_ROOTS)
  get_property(users GLOBAL PROPERTY ORBIS_AGGREGATE_USERS)
  add_library(orbis_aggregate INTERFACE)
  target_include_directories(orbis_aggregate INTERFACE ${roots})
  target_link_libraries(orbis_aggregate INTERFACE ${M_DEPS})
  foreach(m IN LISTS users)
    target_link_libraries(${m} PRIVATE orbis_aggregate)
  endforeach()
  set(objects "")
  foreach(m IN LISTS modules)
    list(APPEND objects $<TARGET_OBJECTS:${m}>)
  endforeach()
  add_library(${name} STATIC ${objects})
  target_link_libraries(${name} PUBLIC orbis_aggregate)
endfunction()
