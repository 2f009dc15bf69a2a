# cmake -DROOT=<folder> "-DLEVELS=name=0|other=1|..." [-DPREFIX=<p>] ["-DSKIP=a|b"]
#       -P check_include_order.cmake
# Each sub-folder of ROOT has a level. A file may include headers of its own folder and of
# folders of a lower level; an include of a folder of its own level or above, or of a folder
# without a level, is a fault, and so is a sub-folder without a level. Every fault is listed.
#
# Includes name a folder after PREFIX: "core/" for ROOT = core (#include "core/files/..."),
# and nothing for the source tree's top (#include "core/..."). SKIP names the sub-folders
# that hold no program code (tests, benchmarks, documents); they are neither read nor
# counted as folders without a level.
cmake_policy(VERSION 3.20)
if(NOT DEFINED PREFIX)
  get_filename_component(top "${ROOT}" NAME)
  set(PREFIX "${top}/")
endif()
string(REPLACE "|" ";" pairs "${LEVELS}")
foreach(pair IN LISTS pairs)
  string(REPLACE "=" ";" name_level "${pair}")
  list(GET name_level 0 name)
  list(GET name_level 1 level)
  set(level_${name} ${level})
  list(APPEND levelled ${name})
endforeach()
string(REPLACE "|" ";" skipped "${SKIP}")

set(faults)
file(GLOB subfolders LIST_DIRECTORIES true RELATIVE "${ROOT}" "${ROOT}/*")
list(SORT subfolders)
set(files)
foreach(folder IN LISTS subfolders)
  if(NOT IS_DIRECTORY "${ROOT}/${folder}" OR folder MATCHES "^\\." OR folder IN_LIST skipped)
    continue()
  endif()
  if(NOT DEFINED level_${folder})
    list(APPEND faults "${PREFIX}${folder}: the folder has no place in the order")
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  list(APPEND files ${found})
endforeach()
list(SORT files)

foreach(rel IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${rel}")
  file(STRINGS "${ROOT}/${rel}" includes REGEX "^#include \"${PREFIX}[^/\"]+/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"${PREFIX}([^/\"]+)/[^\"]*\"" included "${line}")
    set(target "${CMAKE_MATCH_1}")
    if(target STREQUAL folder)
      continue()
    endif()
    if(NOT DEFINED level_${target} OR NOT level_${target} LESS level_${folder})
      list(APPEND faults "${PREFIX}${rel} includes ${included}: ${target} is not below ${folder}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "includes against the folder order of ${ROOT}:\n${text}")
endif()
message(STATUS "${ROOT}: every include runs down the folder order")
