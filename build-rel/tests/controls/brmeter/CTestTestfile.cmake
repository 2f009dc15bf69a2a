# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/controls/brmeter
# Build directory: /work/wt/lead/build-rel/tests/controls/brmeter
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/controls/brmeter/brmeter_tests_include.cmake")
