# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/platform/gridio
# Build directory: /work/wt/lead/build-rel/tests/platform/gridio
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/platform/gridio/gridio_tests_include.cmake")
