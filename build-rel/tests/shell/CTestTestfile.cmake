# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/shell
# Build directory: /work/wt/lead/build-rel/tests/shell
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/shell/shell_tests_include.cmake")
subdirs("batch")
subdirs("mainmenu")
subdirs("msgbox")
