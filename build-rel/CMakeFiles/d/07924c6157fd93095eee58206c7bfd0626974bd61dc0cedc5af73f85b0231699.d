reports/report16/tw_report16_logic_autogen/timestamp: \
  /work/wt/lead/reports/report16/CMakeLists.txt \
  /work/wt/lead/reports/report16/logic/period_limit.cpp \
  /work/wt/lead/reports/report16/logic/period_limit.h \
  /work/wt/lead/reports/report16/logic/picture_round.cpp \
  /work/wt/lead/reports/report16/logic/picture_round.h \
  /work/wt/lead/reports/report16/logic/report16_build.cpp \
  /work/wt/lead/reports/report16/logic/report16_build.h \
  /work/wt/lead/reports/report16/logic/report16_columns.cpp \
  /work/wt/lead/reports/report16/logic/report16_columns.h \
  /work/wt/lead/reports/report16/logic/report16_combined.cpp \
  /work/wt/lead/reports/report16/logic/report16_export.cpp \
  /work/wt/lead/reports/report16/logic/report16_export.h \
  /work/wt/lead/reports/report16/logic/report16_fill.cpp \
  /work/wt/lead/reports/report16/logic/report16_totals.cpp \
  /work/wt/lead/reports/report16/logic/report_catalog.cpp \
  /work/wt/lead/reports/report16/logic/report_catalog.h \
  /usr/bin/cmake
