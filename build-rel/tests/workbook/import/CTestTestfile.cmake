# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/workbook/import
# Build directory: /work/wt/lead/build-rel/tests/workbook/import
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/workbook/import/workbook_import_tests_include.cmake")
