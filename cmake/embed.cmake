# Compiles binary files into a static library. Each file becomes a byte array reachable through
# orbis::embedded_file("name.ext"), so the programs need no data files at run time.
set(ORBIS_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake)

function(orbis_embed_files target)
  set(sources "")
  set(entries "")
  set(decls "")
  set(index 0)
  foreach(file IN LISTS ARGN)
    get_filename_component(name ${file} NAME)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${target}_${index}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DSYMBOL=embedded_${index}
              -P ${ORBIS_EMBED_SCRIPT}
      DEPENDS ${file} ${ORBIS_EMBED_SCRIPT}
      COMMENT "Embedding ${name}" VERBATIM)
    list(APPEND sources ${out})
    string(APPEND decls "extern const unsigned char embedded_${index}[];\nextern const std::size_t embedded_${index}_size;\n")
    string(APPEND entries "    {\"${name}\", embedded_${index}, embedded_${index}_size},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(table ${CMAKE_CURRENT_BINARY_DIR}/embedded/${target}_table.cpp)
  file(CONFIGURE OUTPUT ${table} CONTENT
"#include <cstddef>\n#include <cstring>\n#include \"common/embedded.h\"\n\nnamespace orbis {\n${decls}\nnamespace {\nstruct Entry {\n    const char* name;\n    const unsigned char* data;\n    std::size_t size;\n};\nconst Entry kEntries[] = {\n${entries}    {nullptr, nullptr, 0},\n};\n}  // namespace\n\nEmbeddedFile embedded_file(const char* name) {\n    for (const Entry* e = kEntries; e->name != nullptr; ++e) {\n        if (std::strcmp(e->name, name) == 0) return {e->data, e->size};\n    }\n    return {nullptr, 0};\n}\n}  // namespace orbis\n")
  add_library(${target} STATIC ${table} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
endfunction()
