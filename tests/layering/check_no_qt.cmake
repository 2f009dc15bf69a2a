# cmake -DCOMPILER=... -DSOURCE=file.cpp -DINCLUDES=dir|dir|... -P check_no_qt.cmake
# Compiles SOURCE (syntax only) with the include directories given: it must compile as it
# is, and must fail to compile with <QString> included in front of it.
string(REPLACE "|" ";" dirs "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only)
foreach(d IN LISTS dirs)
  list(APPEND flags "-I${d}")
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${SOURCE} RESULT_VARIABLE plain ERROR_VARIABLE plain_err)
if(NOT plain EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not compile with its library's settings:\n${plain_err}")
endif()
execute_process(COMMAND ${COMPILER} ${flags} -include QString ${SOURCE} RESULT_VARIABLE with_qt
                ERROR_VARIABLE with_qt_err)
if(with_qt EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiles with a Qt include: its library reaches Qt")
endif()
if(NOT with_qt_err MATCHES "QString")
  message(FATAL_ERROR "${SOURCE} with a Qt include failed for another reason:\n${with_qt_err}")
endif()
message(STATUS "${SOURCE}: compiles alone, refuses a Qt include")
