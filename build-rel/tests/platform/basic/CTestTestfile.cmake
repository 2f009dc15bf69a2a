# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/platform/basic
# Build directory: /work/wt/lead/build-rel/tests/platform/basic
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/platform/basic/basic_tests_include.cmake")
