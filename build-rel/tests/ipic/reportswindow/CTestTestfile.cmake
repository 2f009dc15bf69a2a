# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/ipic/reportswindow
# Build directory: /work/wt/lead/build-rel/tests/ipic/reportswindow
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/ipic/reportswindow/ipic_reportswindow_logic_tests_include.cmake")
include("/work/wt/lead/build-rel/tests/ipic/reportswindow/ipic_reportswindow_tests_include.cmake")
