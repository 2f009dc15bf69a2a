# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/reports/report18
# Build directory: /work/wt/lead/build-rel/tests/reports/report18
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/reports/report18/report18_logic_tests_include.cmake")
include("/work/wt/lead/build-rel/tests/reports/report18/report18_screen_tests_include.cmake")
