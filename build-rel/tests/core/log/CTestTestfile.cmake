# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/core/log
# Build directory: /work/wt/lead/build-rel/tests/core/log
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/core/log/log_tests_include.cmake")
