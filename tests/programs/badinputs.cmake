# Runs a program over a table of inputs, for CTest: each row gives the folder to run in (inside
# the work folder), the arguments (quoted as a shell would), the exit status expected and the
# first line expected on standard error (an empty field: nothing on standard error). Fields are
# separated by " | "; "#" starts a comment line. @WORK@ in the arguments and the expected line
# stands for the work folder, a fresh copy of the folder INPUTS made for the run. Every row is
# run; the test fails listing the rows whose status or first line differ.
#   cmake -DPROGRAM=... -DTABLE=... -DINPUTS=... -DWORK=... -P badinputs.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${INPUTS}/ DESTINATION ${WORK})
file(STRINGS ${TABLE} rows)
set(failures "")
set(count 0)
foreach(row IN LISTS rows)
  if(row MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT row MATCHES "^([^|]*) \\| ([^|]*) \\| ([0-9]+) \\|(.*)$")
    message(FATAL_ERROR "a row of ${TABLE} is not folder | arguments | status | line: ${row}")
  endif()
  string(STRIP "${CMAKE_MATCH_1}" folder)
  string(REPLACE "@WORK@" "${WORK}" arguments "${CMAKE_MATCH_2}")
  set(status ${CMAKE_MATCH_3})
  string(STRIP "${CMAKE_MATCH_4}" expected)
  string(REPLACE "@WORK@" "${WORK}" expected "${expected}")
  separate_arguments(arguments UNIX_COMMAND "${arguments}")
  execute_process(COMMAND ${PROGRAM} ${arguments} WORKING_DIRECTORY ${WORK}/${folder} INPUT_FILE /dev/null
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  string(FIND "${err}" "\n" end)
  string(SUBSTRING "${err}" 0 ${end} first)
  math(EXPR count "${count} + 1")
  if(NOT result STREQUAL status OR NOT first STREQUAL expected)
    string(APPEND failures "\n  ${folder} | ${CMAKE_MATCH_2}: status ${result} (expected ${status}), "
                           "first line of standard error \"${first}\" (expected \"${expected}\")")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "rows of ${TABLE} that failed:${failures}")
endif()
message("${count} rows passed")
