ipic/reportswindow/logic/tw_ipic_reportswindow_logic_autogen/timestamp: \
  /work/wt/lead/ipic/reportswindow/logic/CMakeLists.txt \
  /work/wt/lead/ipic/reportswindow/logic/column_adjustments.cpp \
  /work/wt/lead/ipic/reportswindow/logic/detail_sheets.cpp \
  /work/wt/lead/ipic/reportswindow/logic/methods_notes.cpp \
  /work/wt/lead/ipic/reportswindow/logic/page_setup.cpp \
  /work/wt/lead/ipic/reportswindow/logic/page_setup.h \
  /work/wt/lead/ipic/reportswindow/logic/report25.cpp \
  /work/wt/lead/ipic/reportswindow/logic/report26.cpp \
  /work/wt/lead/ipic/reportswindow/logic/reports_file.cpp \
  /work/wt/lead/ipic/reportswindow/logic/reports_file.h \
  /work/wt/lead/ipic/reportswindow/logic/reports_load.cpp \
  /work/wt/lead/ipic/reportswindow/logic/reports_load.h \
  /work/wt/lead/ipic/reportswindow/logic/save_as_excel.cpp \
  /work/wt/lead/ipic/reportswindow/logic/save_as_excel.h \
  /work/wt/lead/ipic/reportswindow/logic/summary_sheets.cpp \
  /usr/bin/cmake
