reports/report18/tw_report18_logic_autogen/timestamp: \
  /work/wt/lead/reports/report18/CMakeLists.txt \
  /work/wt/lead/reports/report18/logic/consolidation_list.cpp \
  /work/wt/lead/reports/report18/logic/consolidation_list.h \
  /work/wt/lead/reports/report18/logic/consolidation_selection.cpp \
  /work/wt/lead/reports/report18/logic/consolidation_selection.h \
  /work/wt/lead/reports/report18/logic/report18_build.cpp \
  /work/wt/lead/reports/report18/logic/report18_build.h \
  /work/wt/lead/reports/report18/logic/report18_columns.cpp \
  /work/wt/lead/reports/report18/logic/report18_columns.h \
  /work/wt/lead/reports/report18/logic/report18c_build.cpp \
  /work/wt/lead/reports/report18/logic/report18c_build.h \
  /usr/bin/cmake
