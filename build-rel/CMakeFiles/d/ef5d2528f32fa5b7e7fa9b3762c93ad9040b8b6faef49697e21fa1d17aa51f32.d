controls/brvlist/tw_brvlist_ctl_autogen/timestamp: \
  /work/wt/lead/controls/brvlist/CMakeLists.txt \
  /work/wt/lead/controls/brvlist/library/module.cpp \
  /work/wt/lead/controls/brvlist/library/module.h \
  /work/wt/lead/controls/brvlist/library/vlist_ctrl.cpp \
  /work/wt/lead/controls/brvlist/library/vlist_ctrl.h \
  /work/wt/lead/controls/brvlist/library/vlist_model.cpp \
  /work/wt/lead/controls/brvlist/library/vlist_model.h \
  /work/wt/lead/controls/brvlist/library/vlist_page.cpp \
  /work/wt/lead/controls/brvlist/library/vlist_page.h \
  /work/wt/lead/controls/brvlist/library/vlist_window.cpp \
  /work/wt/lead/controls/brvlist/library/vlist_window.h \
  /usr/bin/cmake
