# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/core
# Build directory: /work/wt/lead/build-rel/tests/core
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("engine")
subdirs("files")
subdirs("helpers")
subdirs("log")
subdirs("startup")
subdirs("state")
