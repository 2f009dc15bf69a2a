# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/workbook
# Build directory: /work/wt/lead/build-rel/tests/workbook
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/workbook/workbook_tests_include.cmake")
subdirs("export")
subdirs("import")
