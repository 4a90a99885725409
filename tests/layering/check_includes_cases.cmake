# The include check on trees of one file each, with the outcome each must have:
#
#   cmake -DCHECK=<check_includes.cmake> -DWORK_DIR=<scratch folder> -P check_includes_cases.cmake

cmake_minimum_required(VERSION 3.25)

# outcome | file | its include line | the allowed includes ("-": none)
set(cases
  "pass|utils/a.cpp|#include \"platform/b.hpp\"|-"
  "pass|platform/linux/a.cpp|#include \"base/result.hpp\"|-"
  "pass|framework/bridge/a.cpp|#include \"framework/window/b.hpp\"|-"
  "pass|main/a.cpp|#include \"framework/b.hpp\"|-"
  "pass|main/a.cpp|#include \"embedded/front_end.hpp\"|-"
  "pass|core/a.hpp|#include <vector>|-"
  "pass|mods/a.cpp|#include \"main/b.hpp\"|mods/a.cpp|main/b.hpp"
  "fail|base/a.cpp|#include \"platform/b.hpp\"|-"
  "fail|utils/a.cpp|#include \"core/b.hpp\"|-"
  "fail|core/a.cpp|#  include \"main/b.hpp\"|-"
  "fail|mods/a.cpp|#include \"app_profile/b.hpp\"|-"
  "fail|framework/a.cpp|#include \"mods/b.hpp\"|-"
  "fail|app_profile/a.in|#include \"framework/b.hpp\"|-"
  "fail|core/a.cpp|#include \"embedded/front_end.hpp\"|-"
  "fail|utils/a.cpp|#include \"tools/b.hpp\"|-"
  "fail|tools/a.cpp|#include \"base/result.hpp\"|-"
  "fail|mods/a.cpp|#include \"main/b.hpp\"|mods/other.cpp|main/b.hpp"
  "fail|mods/a.cpp|#include \"core/b.hpp\"|mods/a.cpp|main/b.hpp"
)

set(wrong "")
set(index 0)
foreach(row IN LISTS cases)
  math(EXPR index "${index} + 1")
  string(REPLACE "|" ";" fields "${row}")
  list(POP_FRONT fields outcome file line)
  list(JOIN fields "|" allowed)
  if(allowed STREQUAL "-")
    set(allowed "")
  endif()
  set(tree ${WORK_DIR}/${index})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DALLOWED=${allowed} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(result EQUAL 0)
    set(found pass)
  else()
    set(found fail)
  endif()
  if(NOT found STREQUAL outcome)
    list(APPEND wrong "${file} with `${line}` (allowed: ${allowed}) should ${outcome}, but the check said ${found}")
  endif()
endforeach()

if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "The include check is wrong:\n  ${text}")
endif()
