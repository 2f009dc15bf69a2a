# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/ipic/computations
# Build directory: /work/wt/lead/build-rel/tests/ipic/computations
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/ipic/computations/ipic_computations_tests_include.cmake")
