# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/controls
# Build directory: /work/wt/lead/build-rel/tests/controls
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("brdialog")
subdirs("brmeter")
subdirs("brvlist")
subdirs("com")
subdirs("testcontainer")
