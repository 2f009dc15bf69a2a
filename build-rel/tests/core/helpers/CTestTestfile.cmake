# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/core/helpers
# Build directory: /work/wt/lead/build-rel/tests/core/helpers
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/core/helpers/core_helpers_tests_include.cmake")
