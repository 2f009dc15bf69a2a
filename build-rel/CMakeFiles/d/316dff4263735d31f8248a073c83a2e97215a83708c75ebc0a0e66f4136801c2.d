controls/brdialog/tw_brdialog_autogen/timestamp: \
  /work/wt/lead/controls/brdialog/CMakeLists.txt \
  /work/wt/lead/controls/brdialog/file_dialog.cpp \
  /work/wt/lead/controls/brdialog/file_dialog.h \
  /work/wt/lead/controls/brdialog/filter_text.cpp \
  /work/wt/lead/controls/brdialog/filter_text.h \
  /usr/bin/cmake
