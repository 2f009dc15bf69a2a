# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/reports/report18a-19-1
# Build directory: /work/wt/lead/build-rel/tests/reports/report18a-19-1
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/reports/report18a-19-1/report18a_19_1_logic_tests_include.cmake")
include("/work/wt/lead/build-rel/tests/reports/report18a-19-1/report18a_19_1_screen_tests_include.cmake")
