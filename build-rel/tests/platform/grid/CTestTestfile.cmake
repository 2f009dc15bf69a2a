# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/platform/grid
# Build directory: /work/wt/lead/build-rel/tests/platform/grid
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/platform/grid/grid_tests_include.cmake")
