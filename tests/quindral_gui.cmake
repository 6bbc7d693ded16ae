# Runs quindral on the window toolkit sample: the scripted mouse answers the request, the system
# window and the console window it opens, the file selector and the integer editor, whose
# answers the boot script prints, and every shown frame is written as PNG.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${QUINDRAL} --disc ${SAMPLES}/gui --nand ${WORK}/nand --events ${SAMPLES}/gui/events.txt
                        --dump ${WORK}/frames
                RESULT_VARIABLE status OUTPUT_VARIABLE console ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the run ended with ${status}: ${console}${errors}")
endif()
if(NOT console MATCHES "Open the system window\\?\nOk\\.\n.*File chosen:\ninit\\.vek\nDancers on stage:12\nSample done\\.")
  message(FATAL_ERROR "the windows were not answered as scripted: ${console}")
endif()
file(GLOB frames ${WORK}/frames/*.png)
list(LENGTH frames count)
if(count LESS 100)
  message(FATAL_ERROR "only ${count} frames were written")
endif()
