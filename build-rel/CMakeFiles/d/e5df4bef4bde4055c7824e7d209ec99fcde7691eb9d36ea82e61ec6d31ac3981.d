reports/report18a-19-1/tw_report18a_19_1_logic_autogen/timestamp: \
  /work/wt/lead/reports/report18a-19-1/CMakeLists.txt \
  /work/wt/lead/reports/report18a-19-1/logic/pool_history_copy.cpp \
  /work/wt/lead/reports/report18a-19-1/logic/pool_history_copy.h \
  /work/wt/lead/reports/report18a-19-1/logic/report18a_build.cpp \
  /work/wt/lead/reports/report18a-19-1/logic/report18a_build.h \
  /work/wt/lead/reports/report18a-19-1/logic/report19_breakdown.cpp \
  /work/wt/lead/reports/report18a-19-1/logic/report19_breakdown.h \
  /work/wt/lead/reports/report18a-19-1/logic/report19_run.cpp \
  /work/wt/lead/reports/report18a-19-1/logic/report19_run.h \
  /work/wt/lead/reports/report18a-19-1/logic/report1_matrix.cpp \
  /work/wt/lead/reports/report18a-19-1/logic/report1_matrix.h \
  /usr/bin/cmake
