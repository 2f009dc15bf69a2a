reports/report15/tw_report15_logic_autogen/timestamp: \
  /work/wt/lead/reports/report15/CMakeLists.txt \
  /work/wt/lead/reports/report15/logic/report15_columns.cpp \
  /work/wt/lead/reports/report15/logic/report15_columns.h \
  /usr/bin/cmake
