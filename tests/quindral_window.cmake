# Runs quindral on the sample headless and in a window on a virtual display, for the same few
# frames, and checks that the window's run showed the same frames; then the sound sample, which
# must write the same mix in both.
foreach(run headless window)
  file(REMOVE_RECURSE ${WORK}/${run} ${WORK}/nand)
endforeach()
set(common --disc ${SAMPLES}/disc --nand ${WORK}/nand --events ${SAMPLES}/events.txt --frames 30)
execute_process(COMMAND ${QUINDRAL} ${common} --dump ${WORK}/headless RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the headless run ended with ${status}")
endif()
execute_process(COMMAND ${XVFB_RUN} -a ${QUINDRAL} ${common} --window --dump ${WORK}/window
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the window's run ended with ${status}: ${errors}")
endif()
file(GLOB frames RELATIVE ${WORK}/headless ${WORK}/headless/*.png)
file(GLOB shown RELATIVE ${WORK}/window ${WORK}/window/*.png)
list(LENGTH frames count)
if(count LESS 10 OR NOT frames STREQUAL shown)
  message(FATAL_ERROR "headless frames '${frames}', window frames '${shown}'")
endif()
foreach(frame ${frames})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/headless/${frame} ${WORK}/window/${frame}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${frame} differs between the headless run and the window's")
  endif()
endforeach()
# The sound sample in a window feeds its mix to the sound device (SDL's dummy driver here) and
# writes the same mix as a headless run.
set(sound --disc ${SAMPLES}/sound --nand ${WORK}/nand --events ${SAMPLES}/sound/events.txt)
execute_process(COMMAND ${QUINDRAL} ${sound} --wav ${WORK}/headless/mix.wav RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the headless sound run ended with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy ${XVFB_RUN} -a ${QUINDRAL} ${sound} --window
                        --wav ${WORK}/window/mix.wav
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the window's sound run ended with ${status}: ${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/headless/mix.wav ${WORK}/window/mix.wav
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the window's sound mix differs from the headless run's")
endif()
