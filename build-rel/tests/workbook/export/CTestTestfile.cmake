# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/workbook/export
# Build directory: /work/wt/lead/build-rel/tests/workbook/export
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/workbook/export/workbook_export_tests_include.cmake")
