# Run at build time by korvash_embed_files (EmbedFiles.cmake): writes OUTPUT, a C++ source whose
# top-level asm block pulls each file into .rodata with .incbin, and the table of their paths and bytes.
# The source names every file's SHA-256, so it changes, and is compiled again, exactly when some
# embedded byte does (the compiler's dependency list does not know the .incbin inputs).
cmake_minimum_required(VERSION 3.25)

if(NOT FILES)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${BASE_DIR} ${BASE_DIR}/*)
  list(SORT found)
  set(FILES ${found})
endif()

# A text as a C++ or assembler string literal.
function(quoted text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(asm_lines)
set(declarations)
set(rows)
set(digests)
set(index 0)
foreach(relative IN LISTS FILES)
  set(path ${BASE_DIR}/${relative})
  if(NOT EXISTS ${path} OR IS_DIRECTORY ${path})
    message(FATAL_ERROR "Cannot embed ${path}: no such file")
  endif()
  file(SHA256 ${path} digest)
  quoted("${path}" asm_path)
  quoted("${relative}" cpp_path)
  set(label korvash_embed_${NAME}_${index})
  string(APPEND asm_lines
    "    .balign 16\n"
    "    .type ${label}, @object\n"
    "${label}:\n"
    "    .incbin ${asm_path}\n"
    "${label}_end:\n"
    "    .size ${label}, ${label}_end - ${label}\n"
    "    .byte 0\n")
  string(APPEND declarations "extern const unsigned char ${label}[], ${label}_end[];\n")
  string(APPEND rows "      {${cpp_path}, {${label}, ${label}_end}},\n")
  string(APPEND digests "// ${digest}  ${relative}\n")
  math(EXPR index "${index} + 1")
endforeach()

if(index EQUAL 0)
  set(body "  return {};\n")
else()
  set(body "  static const framework::EmbeddedFile files[] = {\n${rows}  };\n  return files;\n")
endif()

set(text "// Generated from ${BASE_DIR}; do not edit.\n${digests}\n#include \"embedded/${NAME}.hpp\"\n\n")
if(index GREATER 0)
  # The zero byte after each file keeps every label distinct, even for an empty file.
  string(APPEND text
    "asm(R\"korvash_embed(\n"
    "    .pushsection .rodata.korvash_embed_${NAME}, \"a\", @progbits\n"
    "${asm_lines}"
    "    .popsection\n"
    ")korvash_embed\");\n\n"
    "extern \"C\" {\n${declarations}}\n\n")
endif()
string(APPEND text
  "namespace korvash::embedded {\n\n"
  "std::span<const framework::EmbeddedFile> ${NAME}() {\n${body}}\n\n"
  "}  // namespace korvash::embedded\n")

# Written only when it changed, so an unchanged front end compiles nothing again.
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
