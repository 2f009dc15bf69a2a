# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/platform/ui
# Build directory: /work/wt/lead/build-rel/tests/platform/ui
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/platform/ui/ui_tests_include.cmake")
