# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/app
# Build directory: /work/wt/lead/build-rel/tests/app
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/app/app_tests_include.cmake")
