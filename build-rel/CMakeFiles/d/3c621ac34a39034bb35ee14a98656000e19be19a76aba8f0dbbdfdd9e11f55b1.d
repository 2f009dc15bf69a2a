workbook/export/tw_workbook_export_autogen/timestamp: \
  /work/wt/lead/workbook/export/CMakeLists.txt \
  /work/wt/lead/workbook/export/export_frame.cpp \
  /work/wt/lead/workbook/export/export_frame.h \
  /work/wt/lead/workbook/export/ipic_reports_export.cpp \
  /work/wt/lead/workbook/export/ipic_reports_export.h \
  /work/wt/lead/workbook/export/report16_export.cpp \
  /work/wt/lead/workbook/export/report16_export.h \
  /work/wt/lead/workbook/export/report19_export.cpp \
  /work/wt/lead/workbook/export/report19_export.h \
  /work/wt/lead/workbook/export/sheet_copy.cpp \
  /work/wt/lead/workbook/export/sheet_copy.h \
  /work/wt/lead/workbook/export/unicap_rates_export.cpp \
  /work/wt/lead/workbook/export/unicap_rates_export.h \
  /usr/bin/cmake
