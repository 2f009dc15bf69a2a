# CMake generated Testfile for 
# Source directory: /work/wt/lead/tests/reports
# Build directory: /work/wt/lead/build-rel/tests/reports
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("report15")
subdirs("report16")
subdirs("report16_editor")
subdirs("report16a-17")
subdirs("report18")
subdirs("report18a-19-1")
