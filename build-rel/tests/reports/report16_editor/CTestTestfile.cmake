# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/reports/report16_editor
# Build directory: /work/wt/lead/build-rel/tests/reports/report16_editor
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/reports/report16_editor/report16_editor_tests_include.cmake")
include("/work/wt/lead/build-rel/tests/reports/report16_editor/report16_editor_screen_tests_include.cmake")
