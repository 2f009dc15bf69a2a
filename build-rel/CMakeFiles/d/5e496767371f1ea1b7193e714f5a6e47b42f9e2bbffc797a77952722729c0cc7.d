controls/brdialog/brdialog_autogen/timestamp: \
  /work/wt/lead/controls/brdialog/CMakeLists.txt \
  /work/wt/lead/controls/brdialog/library/exports.cpp \
  /usr/bin/cmake
