# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/shell/msgbox
# Build directory: /work/wt/lead/build-rel/tests/shell/msgbox
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/shell/msgbox/msgbox_tests_include.cmake")
