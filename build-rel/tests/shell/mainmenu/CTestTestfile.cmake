# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/shell/mainmenu
# Build directory: /work/wt/lead/build-rel/tests/shell/mainmenu
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/shell/mainmenu/mainmenu_tests_include.cmake")
