# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/ipic
# Build directory: /work/wt/lead/build-rel/tests/ipic
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("computations")
subdirs("datainput")
subdirs("driver")
subdirs("indexfiles")
subdirs("menu")
subdirs("poolhistory")
subdirs("reportswindow")
subdirs("settings")
