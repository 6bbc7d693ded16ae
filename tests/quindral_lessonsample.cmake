# The README's lesson run: quindral --game on the lesson sample disc with samples/lesson/events.txt
# (run a), and once more with a pause during the rhythm (run paused). Run a shows the checked-in
# frames (samples/lesson/frames.sha256: a note landing, the confetti of a hit, the fireworks of
# the exploding note, a trace, the ranking and its next page) and leaves a save file whose slot 0
# holds the lesson's best score 86.04 and the gold medal's discipline points. The paused run
# plays the same notes later by the pause's length and ends with the same save file. No run logs
# a missing file, text or sound. That two runs of one input show the same frames is shown by the
# game sample's runs and the replays of the game runs.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The pause: plus at 1110, plus again at 1165; every later event comes 55 retraces later.
set(pausefrom 1110)
set(pauselength 55)
file(STRINGS ${SAMPLES}/lesson/events.txt lines REGEX "^[0-9]")
set(paused "")
set(pauselines "1110 remote0 press plus\n1115 remote0 release plus\n1165 remote0 press plus\n1170 remote0 release plus\n")
foreach(line ${lines})
  string(REGEX MATCH "^([0-9]+) (.*)$" parsed "${line}")
  set(retrace ${CMAKE_MATCH_1})
  if(retrace GREATER pausefrom)
    string(APPEND paused "${pauselines}")
    set(pauselines "")
    math(EXPR retrace "${retrace} + ${pauselength}")
  endif()
  string(APPEND paused "${retrace} ${CMAKE_MATCH_2}\n")
endforeach()
file(WRITE ${WORK}/paused.txt "${paused}")

foreach(run a paused)
  set(events ${SAMPLES}/lesson/events.txt)
  if(run STREQUAL "paused")
    set(events ${WORK}/paused.txt)
  endif()
  execute_process(COMMAND ${QUINDRAL} --game --disc ${LESSONDISC} --nand ${WORK}/nand-${run} --events ${events}
                          --hash ${WORK}/${run}.sha256
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} ended with ${status}: ${errors}")
  endif()
  foreach(complaint "not found." "Can't find string from ID" "Sound error detected!")
    string(FIND "${output}${errors}" "${complaint}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "run ${run} logged '${complaint}'")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/nand-a/QURN.sav ${WORK}/nand-${run}/QURN.sav
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "run ${run} saved another file than run a")
  endif()
endforeach()

# Slot 0's record follows the file's 20-byte header; its best scores (big-endian floats) start at
# 2324, level 1's second, and its discipline points lie at 2312: 86.04167 and 3.5 (gold).
file(READ ${WORK}/nand-a/QURN.sav score OFFSET 2348 LIMIT 4 HEX)
file(READ ${WORK}/nand-a/QURN.sav discipline OFFSET 2332 LIMIT 4 HEX)
if(NOT score STREQUAL "42ac1556" OR NOT discipline STREQUAL "40600000")
  message(FATAL_ERROR "slot 0 holds the best score ${score} and the discipline points ${discipline} "
                      "(86.04 is 42ac1556, gold's 3.5 is 40600000)")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/quindral_checkframes.cmake)
zt_checkframes(${SAMPLES}/lesson/frames.sha256 ${WORK}/a.sha256)
