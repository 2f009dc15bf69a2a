# cmake -DCOMPILER=... -DSOURCE=file.cpp -DINCLUDES=dir|dir|... -P check_no_qt.cmake
# Preprocesses SOURCE with the include directories given: every file it includes must be
# found, and <QString> included in front of it must not be. A Qt header is out of reach
# exactly when the library's include settings name no Qt folder, which is what the
# preprocessor alone decides; the build compiles the file itself.
string(REPLACE "|" ";" dirs "${INCLUDES}")
set(flags -std=c++20 -E -o /dev/null)
foreach(d IN LISTS dirs)
  list(APPEND flags "-I${d}")
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${SOURCE} RESULT_VARIABLE plain ERROR_VARIABLE plain_err)
if(NOT plain EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not preprocess with its library's settings:\n${plain_err}")
endif()
execute_process(COMMAND ${COMPILER} ${flags} -include QString ${SOURCE} RESULT_VARIABLE with_qt
                ERROR_VARIABLE with_qt_err)
if(with_qt EQUAL 0)
  message(FATAL_ERROR "${SOURCE} finds a Qt include: its library reaches Qt")
endif()
if(NOT with_qt_err MATCHES "QString")
  message(FATAL_ERROR "${SOURCE} with a Qt include failed for another reason:\n${with_qt_err}")
endif()
message(STATUS "${SOURCE}: finds its includes, refuses a Qt include")
