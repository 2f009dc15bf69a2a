# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/ipic/menu
# Build directory: /work/wt/lead/build-rel/tests/ipic/menu
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/lead/build-rel/tests/ipic/menu/ipic_menu_tests_include.cmake")
