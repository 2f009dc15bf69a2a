# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/controls/brdialog
# Build directory: /work/wt/lead/build-rel/tests/controls/brdialog
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/controls/brdialog/brdialog_tests_include.cmake")
