# Fails when an include line of the source tree runs back up its layers:
#
#   cmake -DSOURCE_DIR=<the src folder> [-DALLOWED=<file>|<include>;...] -P check_includes.cmake
#
# Each layer may include itself and the layers before it, never one after it:
#
#   base < platform < utils < core < app_profile, mods, framework < main
#
# app_profile, mods and framework stand side by side and include none of each other. embedded/, the
# files the build stores in the program, is included by main alone. A folder in no layer is a fault, so
# that a new one is placed in the order first.

cmake_minimum_required(VERSION 3.25)

set(layer_base 0)
set(layer_platform 1)
set(layer_utils 2)
set(layer_core 3)
set(layer_app_profile 4)
set(layer_mods 4)
set(layer_framework 4)
set(layer_main 5)

# Includes that may run against the layers, as "<file>|<include>", each with its reason; none do now.
# One that is gone is a fault too, so that the exception goes with it.
if(NOT DEFINED ALLOWED)
  set(ALLOWED "")
endif()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.hpp ${SOURCE_DIR}/*.h
     ${SOURCE_DIR}/*.in)
set(faults "")
set(met "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(NOT DEFINED layer_${folder})
    list(APPEND faults "${source}: the folder ${folder} is in no layer")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    string(REGEX MATCH "^[^/]+" target "${included}")
    if(target STREQUAL folder)
      continue()
    endif()
    if("${source}|${included}" IN_LIST ALLOWED)
      list(APPEND met "${source}|${included}")
    elseif(target STREQUAL "embedded")
      if(NOT folder STREQUAL "main")
        list(APPEND faults "${source}: includes ${included}, which only main may include")
      endif()
    elseif(NOT DEFINED layer_${target})
      list(APPEND faults "${source}: includes ${included}, which is in no layer")
    elseif(NOT layer_${target} LESS layer_${folder})
      list(APPEND faults "${source}: includes ${included}, but ${folder} may include only the layers before it")
    endif()
  endforeach()
endforeach()
foreach(allowance IN LISTS ALLOWED)
  if(NOT allowance IN_LIST met)
    list(APPEND faults "${allowance}: allowed, but no longer there; remove the exception")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the layers (base < platform < utils < core < app_profile, mods, "
                      "framework < main):\n  ${text}")
endif()
