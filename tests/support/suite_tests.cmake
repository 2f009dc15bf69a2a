# Run by CTest before the tests (see tw_add_test in tests/CMakeLists.txt): lists the
# GoogleTest suites of one test program and writes its CTest tests into TW_SUITES_FILE.
# A suite named in TW_ALONE is a CTest test of its own (--gtest_filter=Suite.*): those are
# the suites that fork many children (one for every kill, or a colleague's) and those
# whose cases take seconds. All the program's other suites are one CTest test named like
# the program, in one process, so the program's start (sanitizer set-up, a QApplication,
# fonts) and the leak check at its end are paid once for them all.
#
# Inputs: TW_EXE (the program), TW_TARGET (its name, used as label and as the name of the
# test of its other suites), TW_ALONE (a list of suites), TW_WORKDIR, TW_ENVIRONMENT (the
# tests' environment, a list), TW_CMAKE (the cmake program, which sets that environment
# for the listing), TW_SUITES_FILE (the file to write).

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

# Skipped only when every case the test runs skipped itself and none failed: gtest's
# summary then ends with the list of skipped cases. A test where some cases pass and
# one skips (a check whose tool is not installed) passes; its output names the skip.
# Written as a quoted argument, so the generated file reads \r and \n as line ends.
set(skipped_regex [=["\\[  PASSED  \\] 0 tests\\.[\r\n]+\\[  SKIPPED \\] [0-9]+ tests?, listed below:([\r\n]+\\[  SKIPPED \\] [^\r\n]*)*[\r\n]*$"]=])

# A name in TW_ALONE that the program does not have is a slip (a suite renamed or moved):
# its cases would silently join the program's test, so it stops the listing.
# (list(FIND) rather than IN_LIST: CTest reads this file with no policies set.)
foreach(suite IN LISTS TW_ALONE)
  list(FIND suites "${suite}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TW_TARGET} has no suite ${suite}, which its tw_add_test names ALONE")
  endif()
endforeach()

set(content "")
function(tw_write_test name filter disabled)
  string(APPEND content
    "add_test([==[${name}]==] [==[${TW_EXE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES"
    " WORKING_DIRECTORY [==[${TW_WORKDIR}]==]"
    " ENVIRONMENT [==[${TW_ENVIRONMENT}]==]"
    " SKIP_REGULAR_EXPRESSION ${skipped_regex}"
    " LABELS [==[${TW_TARGET}]==]"
    " DISABLED ${disabled})\n")
  set(content "${content}" PARENT_SCOPE)
endfunction()

set(together "")
foreach(suite IN LISTS suites)
  if(suite MATCHES "^DISABLED_")
    tw_write_test("${suite}" "${suite}.*" TRUE)
  else()
    list(FIND TW_ALONE "${suite}" at)
    if(at EQUAL -1)
      list(APPEND together "${suite}.*")
    else()
      tw_write_test("${suite}" "${suite}.*" FALSE)
    endif()
  endif()
endforeach()
if(together)
  list(JOIN together ":" filter)
  tw_write_test("${TW_TARGET}" "${filter}" FALSE)
endif()
file(WRITE "${TW_SUITES_FILE}" "${content}")
