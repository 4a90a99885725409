# Stores files inside a program, so nothing is read from disk at run time.
#
#   korvash_embed_files(<target> NAME <name> BASE_DIR <dir> [FILES <relative path>...] [DEPENDS <file>...])
#
# gives <target> the function `std::span<const korvash::framework::EmbeddedFile> korvash::embedded::<name>()`,
# declared in "embedded/<name>.hpp": the FILES under BASE_DIR or, without FILES, every file found under
# BASE_DIR when the target is built. DEPENDS names what produces or changes those files. The bytes are
# pulled in by the assembler's .incbin, so the compiler never sees them as source.
set(KORVASH_EMBED_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/GenerateEmbeddedFiles.cmake)

function(korvash_embed_files target)
  cmake_parse_arguments(PARSE_ARGV 1 embed "" "NAME;BASE_DIR" "FILES;DEPENDS")
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(header ${out_dir}/embedded/${embed_NAME}.hpp)
  set(source ${out_dir}/embedded/${embed_NAME}.cpp)

  file(CONFIGURE OUTPUT ${header} @ONLY CONTENT [[
#pragma once

#include <span>

#include "framework/scheme/embedded_file.hpp"

namespace korvash::embedded {

std::span<const framework::EmbeddedFile> @embed_NAME@();

}  // namespace korvash::embedded
]])

  set(listed_files)
  foreach(relative IN LISTS embed_FILES)
    list(APPEND listed_files ${embed_BASE_DIR}/${relative})
  endforeach()
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DNAME=${embed_NAME} -DBASE_DIR=${embed_BASE_DIR} "-DFILES=${embed_FILES}"
            -DOUTPUT=${source} -P ${KORVASH_EMBED_GENERATOR}
    DEPENDS ${KORVASH_EMBED_GENERATOR} ${listed_files} ${embed_DEPENDS}
    COMMENT "Embedding the files of ${embed_NAME}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
  target_include_directories(${target} PRIVATE ${out_dir})
endfunction()
