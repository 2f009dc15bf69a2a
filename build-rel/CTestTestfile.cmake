# CMake generated Testfile for 
# Source directory: /work/wt/lead
# Build directory: /work/wt/lead/build-rel
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("platform/basic")
subdirs("platform/fs")
subdirs("platform/kestrix")
subdirs("platform/grid")
subdirs("platform/gridio")
subdirs("platform/grid/view")
subdirs("platform/ui")
subdirs("platform/print")
subdirs("platform/inet")
subdirs("core")
subdirs("controls/com")
subdirs("controls/brdialog")
subdirs("controls/brmeter")
subdirs("controls/brvlist")
subdirs("controls/testcontainer")
subdirs("workbook/export")
subdirs("workbook/import")
subdirs("shell")
subdirs("input")
subdirs("reports/report16")
subdirs("reports/report15")
subdirs("reports/report18")
subdirs("reports/report18a-19-1")
subdirs("ipic")
subdirs("app")
subdirs("reports/report16a-17")
subdirs("tests")
subdirs("bench")
