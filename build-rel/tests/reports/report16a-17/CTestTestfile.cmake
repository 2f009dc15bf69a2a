# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/reports/report16a-17
# Build directory: /work/wt/lead/build-rel/tests/reports/report16a-17
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/reports/report16a-17/report16a17_logic_tests_include.cmake")
include("/work/wt/lead/build-rel/tests/reports/report16a-17/report16a17_screen_tests_include.cmake")
