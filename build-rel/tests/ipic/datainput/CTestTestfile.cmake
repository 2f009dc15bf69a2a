# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/ipic/datainput
# Build directory: /work/wt/lead/build-rel/tests/ipic/datainput
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/ipic/datainput/ipic_datainput_tests_include.cmake")
