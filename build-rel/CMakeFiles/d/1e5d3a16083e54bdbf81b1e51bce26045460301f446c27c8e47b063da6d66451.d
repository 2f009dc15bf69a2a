platform/print/tw_print_autogen/timestamp: \
  /work/wt/lead/platform/print/CMakeLists.txt \
  /work/wt/lead/platform/print/print_layout.cpp \
  /work/wt/lead/platform/print/print_layout.h \
  /work/wt/lead/platform/print/printing.cpp \
  /work/wt/lead/platform/print/printing.h \
  /usr/bin/cmake
