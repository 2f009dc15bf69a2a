controls/brmeter/tw_brmeter_ctl_autogen/timestamp: \
  /work/wt/lead/controls/brmeter/CMakeLists.txt \
  /work/wt/lead/controls/brmeter/library/ini_defaults.cpp \
  /work/wt/lead/controls/brmeter/library/ini_defaults.h \
  /work/wt/lead/controls/brmeter/library/meter_ctrl.cpp \
  /work/wt/lead/controls/brmeter/library/meter_ctrl.h \
  /work/wt/lead/controls/brmeter/library/meter_layout.cpp \
  /work/wt/lead/controls/brmeter/library/meter_layout.h \
  /work/wt/lead/controls/brmeter/library/meter_page.cpp \
  /work/wt/lead/controls/brmeter/library/meter_page.h \
  /work/wt/lead/controls/brmeter/library/meter_window.cpp \
  /work/wt/lead/controls/brmeter/library/meter_window.h \
  /work/wt/lead/controls/brmeter/library/module.cpp \
  /work/wt/lead/controls/brmeter/library/module.h \
  /usr/bin/cmake
