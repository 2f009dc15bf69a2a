controls/brmeter/tw_brmeter_autogen/timestamp: \
  /work/wt/lead/controls/brmeter/CMakeLists.txt \
  /work/wt/lead/controls/brmeter/meter.cpp \
  /work/wt/lead/controls/brmeter/meter.h \
  /usr/bin/cmake
