reports/report16a-17/tw_report16a17_logic_autogen/timestamp: \
  /work/wt/lead/reports/report16a-17/CMakeLists.txt \
  /work/wt/lead/reports/report16a-17/logic/build_common.cpp \
  /work/wt/lead/reports/report16a-17/logic/build_common.h \
  /work/wt/lead/reports/report16a-17/logic/layer_matrix.cpp \
  /work/wt/lead/reports/report16a-17/logic/layer_matrix.h \
  /work/wt/lead/reports/report16a-17/logic/report16a_build.cpp \
  /work/wt/lead/reports/report16a-17/logic/report16a_build.h \
  /work/wt/lead/reports/report16a-17/logic/report17_build.cpp \
  /work/wt/lead/reports/report16a-17/logic/report17_build.h \
  /usr/bin/cmake
