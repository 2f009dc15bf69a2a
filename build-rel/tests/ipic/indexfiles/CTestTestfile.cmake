# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/ipic/indexfiles
# Build directory: /work/wt/lead/build-rel/tests/ipic/indexfiles
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/ipic/indexfiles/ipic_indexfiles_tests_include.cmake")
