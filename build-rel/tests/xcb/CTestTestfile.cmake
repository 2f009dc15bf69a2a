# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/xcb
# Build directory: /work/wt/lead/build-rel/tests/xcb
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[xcb_typing_tests]=] "/usr/bin/xvfb-run" "-a" "-s" "-screen 0 1280x1024x24" "/work/wt/lead/build-rel/tests/xcb/xcb_typing_tests")
set_tests_properties([=[xcb_typing_tests]=] PROPERTIES  ENVIRONMENT "TW_CONFIG_DIR=/work/wt/lead/build-rel/test-config;QT_QPA_PLATFORM=xcb;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=/work/wt/lead/tests/support/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1" TIMEOUT "120" _BACKTRACE_TRIPLES "/work/wt/lead/tests/xcb/CMakeLists.txt;19;add_test;/work/wt/lead/tests/xcb/CMakeLists.txt;0;")
