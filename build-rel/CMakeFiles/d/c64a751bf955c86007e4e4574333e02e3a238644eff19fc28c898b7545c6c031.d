platform/kestrix/tw_kestrix_autogen/timestamp: \
  /work/wt/lead/platform/kestrix/CMakeLists.txt \
  /work/wt/lead/platform/kestrix/kestrix.cpp \
  /work/wt/lead/platform/kestrix/kestrix.h \
  /usr/bin/cmake
