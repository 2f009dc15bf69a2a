platform/gridio/tw_gridio_autogen/timestamp: \
  /work/wt/lead/platform/gridio/CMakeLists.txt \
  /work/wt/lead/platform/gridio/column_width.cpp \
  /work/wt/lead/platform/gridio/column_width.h \
  /work/wt/lead/platform/gridio/excel_file_grid.cpp \
  /work/wt/lead/platform/gridio/excel_file_grid.h \
  /work/wt/lead/platform/gridio/workbook_io.cpp \
  /work/wt/lead/platform/gridio/workbook_io.h \
  /work/wt/lead/platform/gridio/xls_reader.cpp \
  /work/wt/lead/platform/gridio/xlsx_reader.cpp \
  /work/wt/lead/platform/gridio/xlsx_reader.h \
  /work/wt/lead/platform/gridio/xlsx_writer.cpp \
  /work/wt/lead/platform/gridio/zip_util.cpp \
  /work/wt/lead/platform/gridio/zip_util.h \
  /work/wt/lead/platform/gridio/zip_writer.cpp \
  /work/wt/lead/platform/gridio/zip_writer.h \
  /usr/bin/cmake
