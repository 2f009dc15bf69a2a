# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/core/engine
# Build directory: /work/wt/lead/build-rel/tests/core/engine
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/core/engine/engine_tests_include.cmake")
