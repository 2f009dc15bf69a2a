# Run by CTest before the tests (see tw_add_test in tests/CMakeLists.txt): lists the
# GoogleTest suites of one test program and writes one CTest test per suite into
# TW_SUITES_FILE. A suite's cases run in one process with --gtest_filter=Suite.*, so the
# program's start (sanitizer set-up, a QApplication, fonts) and the leak check at its end
# are paid once per suite instead of once per case.
#
# Inputs: TW_EXE (the program), TW_TARGET (its name, used as label), TW_WORKDIR,
# TW_ENVIRONMENT (the tests' environment, a list), TW_CMAKE (the cmake program, which sets
# that environment for the listing), TW_SUITES_FILE (the file to write).

# Listed in the tests' own environment: a program that starts Qt to list its tests keeps
# nothing in the user's folders either.
execute_process(
  COMMAND "${TW_CMAKE}" -E env ${TW_ENVIRONMENT} "${TW_EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${TW_WORKDIR}"
  TIMEOUT 120
  RESULT_VARIABLE list_result
  OUTPUT_VARIABLE list_output
  ERROR_VARIABLE list_error)
if(NOT list_result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TW_EXE} failed (${list_result}):\n${list_output}\n${list_error}")
endif()

# A suite line is "Name." or "Name.  # TypeParam = ..."; case lines are indented.
string(REPLACE ";" "\\;" list_output "${list_output}")
string(REPLACE "\n" ";" list_lines "${list_output}")
set(suites "")
foreach(line IN LISTS list_lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( +#.*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)

# Skipped only when every case of the suite skipped itself and none failed: gtest's
# summary then ends with the list of skipped cases. A suite where some cases pass and
# one skips (a check whose tool is not installed) passes; its output names the skip.
# Written as a quoted argument, so the generated file reads \r and \n as line ends.
set(skipped_regex [=["\\[  PASSED  \\] 0 tests\\.[\r\n]+\\[  SKIPPED \\] [0-9]+ tests?, listed below:([\r\n]+\\[  SKIPPED \\] [^\r\n]*)*[\r\n]*$"]=])

set(content "")
foreach(suite IN LISTS suites)
  set(disabled FALSE)
  if(suite MATCHES "^DISABLED_")
    set(disabled TRUE)
  endif()
  string(APPEND content
    "add_test([==[${suite}]==] [==[${TW_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES"
    " WORKING_DIRECTORY [==[${TW_WORKDIR}]==]"
    " ENVIRONMENT [==[${TW_ENVIRONMENT}]==]"
    " SKIP_REGULAR_EXPRESSION ${skipped_regex}"
    " LABELS [==[${TW_TARGET}]==]"
    " DISABLED ${disabled})\n")
endforeach()
file(WRITE "${TW_SUITES_FILE}" "${content}")
