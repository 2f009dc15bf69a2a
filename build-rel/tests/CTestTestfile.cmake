# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests
# Build directory: /work/wt/lead/build-rel/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("app")
subdirs("controls")
subdirs("core")
subdirs("fuzz")
subdirs("input")
subdirs("ipic")
subdirs("layering")
subdirs("platform")
subdirs("reports")
subdirs("shell")
subdirs("workbook")
subdirs("xcb")
