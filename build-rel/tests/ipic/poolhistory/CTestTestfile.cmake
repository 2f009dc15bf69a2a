# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/ipic/poolhistory
# Build directory: /work/wt/lead/build-rel/tests/ipic/poolhistory
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/ipic/poolhistory/ipic_poolhistory_tests_include.cmake")
