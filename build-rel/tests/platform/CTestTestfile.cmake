# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/platform
# Build directory: /work/wt/lead/build-rel/tests/platform
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("basic")
subdirs("fs")
subdirs("grid")
subdirs("gridio")
subdirs("gridview")
subdirs("kestrix")
subdirs("print")
subdirs("ui")
