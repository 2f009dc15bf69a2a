# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/controls/com
# Build directory: /work/wt/lead/build-rel/tests/controls/com
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/controls/com/com_tests_include.cmake")
