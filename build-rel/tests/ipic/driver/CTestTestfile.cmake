# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/ipic/driver
# Build directory: /work/wt/lead/build-rel/tests/ipic/driver
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/ipic/driver/ipic_driver_tests_include.cmake")
