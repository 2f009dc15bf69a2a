workbook/import/tw_workbook_import_autogen/timestamp: \
  /work/wt/lead/workbook/import/CMakeLists.txt \
  /work/wt/lead/workbook/import/data_input_sheet_import.cpp \
  /work/wt/lead/workbook/import/data_input_sheet_import.h \
  /work/wt/lead/workbook/import/import_frame.cpp \
  /work/wt/lead/workbook/import/import_frame.h \
  /work/wt/lead/workbook/import/ipic_reports_import.cpp \
  /work/wt/lead/workbook/import/ipic_reports_import.h \
  /work/wt/lead/workbook/import/report23_import.cpp \
  /work/wt/lead/workbook/import/report24_import.cpp \
  /work/wt/lead/workbook/import/unicap_rates_import.cpp \
  /work/wt/lead/workbook/import/unicap_rates_import.h \
  /usr/bin/cmake
