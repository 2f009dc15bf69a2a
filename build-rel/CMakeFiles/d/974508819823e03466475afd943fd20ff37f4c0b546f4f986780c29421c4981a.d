platform/inet/tw_inet_autogen/timestamp: \
  /work/wt/lead/platform/inet/CMakeLists.txt \
  /work/wt/lead/platform/inet/inet.cpp \
  /work/wt/lead/platform/inet/inet.h \
  /usr/bin/cmake
