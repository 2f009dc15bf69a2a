# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/platform/fs
# Build directory: /work/wt/lead/build-rel/tests/platform/fs
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/platform/fs/fs_tests_include.cmake")
