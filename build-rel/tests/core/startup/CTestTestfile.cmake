# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/core/startup
# Build directory: /work/wt/lead/build-rel/tests/core/startup
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/core/startup/startup_tests_include.cmake")
