# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/ipic/settings
# Build directory: /work/wt/lead/build-rel/tests/ipic/settings
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/ipic/settings/ipic_settings_tests_include.cmake")
