# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/core/state
# Build directory: /work/wt/lead/build-rel/tests/core/state
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/core/state/state_tests_include.cmake")
