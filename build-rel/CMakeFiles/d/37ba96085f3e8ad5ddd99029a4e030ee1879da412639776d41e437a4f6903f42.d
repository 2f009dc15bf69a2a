controls/brmeter/brmeter_autogen/timestamp: \
  /work/wt/lead/controls/brmeter/CMakeLists.txt \
  /work/wt/lead/controls/brmeter/library/exports.cpp \
  /usr/bin/cmake
