# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/platform/print
# Build directory: /work/wt/lead/build-rel/tests/platform/print
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/platform/print/print_tests_include.cmake")
