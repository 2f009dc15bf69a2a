# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/controls/brvlist
# Build directory: /work/wt/lead/build-rel/tests/controls/brvlist
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/controls/brvlist/brvlist_tests_include.cmake")
