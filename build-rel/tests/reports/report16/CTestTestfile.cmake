# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/reports/report16
# Build directory: /work/wt/lead/build-rel/tests/reports/report16
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/reports/report16/report16_logic_tests_include.cmake")
include("/work/wt/lead/build-rel/tests/reports/report16/report16_screen_tests_include.cmake")
