# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/input
# Build directory: /work/wt/lead/build-rel/tests/input
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/input/input_tests_include.cmake")
