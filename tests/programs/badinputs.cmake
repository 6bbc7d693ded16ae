# Runs a program over a table of inputs, for CTest: each row gives the folder to run in (inside
# the work folder), the arguments (quoted as a shell would), the exit status expected and the
# first line expected on standard error (an empty field: nothing on standard error). Fields are
# separated by " | "; "#" starts a comment line. @WORK@ in the arguments and the expected line
# stands for the work folder, a fresh copy of the folder INPUTS made for the run. With PROGRAMS (a
# folder) in place of PROGRAM, the first argument of each row names the program of that folder
# that runs it. A row that asks for "--help" must show the usage on standard output, and no row
# may leave a file or folder named like an option ("-...") where it ran. Every row is run; the
# test fails listing the rows whose status, first line, usage or files differ.
#   cmake -DPROGRAM=... -DTABLE=... -DINPUTS=... -DWORK=... -P badinputs.cmake
#   cmake -DPROGRAMS=... -DTABLE=... -DINPUTS=... -DWORK=... -P badinputs.cmake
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
  set(row "${folder} | ${CMAKE_MATCH_2}")
  separate_arguments(arguments UNIX_COMMAND "${arguments}")
  set(program ${PROGRAM})
  if(PROGRAMS)
    list(POP_FRONT arguments name)
    set(program ${PROGRAMS}/${name})
  endif()
  execute_process(COMMAND ${program} ${arguments} WORKING_DIRECTORY ${WORK}/${folder} INPUT_FILE /dev/null
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  string(FIND "${err}" "\n" end)
  string(SUBSTRING "${err}" 0 ${end} first)
  math(EXPR count "${count} + 1")
  if(NOT result STREQUAL status OR NOT first STREQUAL expected)
    string(APPEND failures "\n  ${row}: status ${result} (expected ${status}), "
                           "first line of standard error \"${first}\" (expected \"${expected}\")")
  endif()
  if("--help" IN_LIST arguments AND NOT out MATCHES "^usage: ")
    string(APPEND failures "\n  ${row}: no usage on standard output")
  endif()
  file(GLOB made RELATIVE ${WORK}/${folder} ${WORK}/${folder}/-*)
  if(made)
    string(APPEND failures "\n  ${row}: made ${made}")
    list(TRANSFORM made PREPEND ${WORK}/${folder}/)
    file(REMOVE_RECURSE ${made})
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "rows of ${TABLE} that failed:${failures}")
endif()
message("${count} rows passed")
