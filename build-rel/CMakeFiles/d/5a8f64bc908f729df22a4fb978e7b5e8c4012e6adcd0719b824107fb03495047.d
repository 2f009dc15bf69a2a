controls/com/ui/tw_com_ui_autogen/timestamp: \
  /work/wt/lead/controls/com/ui/CMakeLists.txt \
  /work/wt/lead/controls/com/ui/control_ui.cpp \
  /work/wt/lead/controls/com/ui/control_ui.h \
  /usr/bin/cmake
