# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/platform/kestrix
# Build directory: /work/wt/lead/build-rel/tests/platform/kestrix
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/platform/kestrix/kestrix_tests_include.cmake")
