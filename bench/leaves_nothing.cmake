# Runs one benchmark program once (as CTest does) with a temporary folder of its own, and
# fails when the program leaves anything behind in it: a benchmark removes what it makes.
#   cmake -DPROGRAM=<program> -DSCRATCH=<folder> -P leaves_nothing.cmake
# Qt's runtime folder (made beside, when the environment names none) is Qt's own, not the
# benchmark's.
file(REMOVE_RECURSE "${SCRATCH}" "${SCRATCH}-runtime")
file(MAKE_DIRECTORY "${SCRATCH}" "${SCRATCH}-runtime")
file(CHMOD "${SCRATCH}-runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{TMPDIR} "${SCRATCH}")
if(NOT DEFINED ENV{XDG_RUNTIME_DIR})
  set(ENV{XDG_RUNTIME_DIR} "${SCRATCH}-runtime")
endif()
execute_process(COMMAND "${PROGRAM}" --benchmark_min_time=0 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${result}")
endif()
file(GLOB left LIST_DIRECTORIES true "${SCRATCH}/*" "${SCRATCH}/.*")
if(left)
  message(FATAL_ERROR "${PROGRAM} left behind in its temporary folder: ${left}")
endif()
file(REMOVE_RECURSE "${SCRATCH}" "${SCRATCH}-runtime")
