# Runs quindral on the sample headless and in a window on a virtual display, for the same few
# frames, and checks that the window's run showed the same frames; then the sound sample, which
# must write the same mix in both. The first window finds no sound device: ALSA, with a
# configuration that names none, would say so in lines of its own; the run says it once in its
# own words and goes on silent.
foreach(run headless window)
  file(REMOVE_RECURSE ${WORK}/${run} ${WORK}/nand)
  file(MAKE_DIRECTORY ${WORK}/${run})
endforeach()
set(common --disc ${SAMPLES}/disc --nand ${WORK}/nand --events ${SAMPLES}/events.txt --frames 30)
execute_process(COMMAND ${QUINDRAL} ${common} --hash ${WORK}/headless.sha256 RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the headless run ended with ${status}")
endif()
file(WRITE ${WORK}/nosound.conf "")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=${WORK}/nosound.conf
                        ${XVFB_RUN} -a ${QUINDRAL} ${common} --window --hash ${WORK}/window.sha256
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the window's run ended with ${status}: ${errors}")
endif()
string(REGEX MATCHALL "quindral: no sound device: the window runs silent\n" silent "${errors}")
list(LENGTH silent count)
if(NOT count EQUAL 1 OR errors MATCHES "ALSA")
  message(FATAL_ERROR "a window without a sound device must say so once, and nothing of the sound library: ${errors}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/quindral_checkframes.cmake)
zt_sameframes(${WORK}/headless.sha256 ${WORK}/window.sha256 10 "the headless run and the window's")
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
if(NOT status EQUAL 0 OR errors MATCHES "no sound device")
  message(FATAL_ERROR "the window's sound run ended with ${status}, or found no device: ${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/headless/mix.wav ${WORK}/window/mix.wav
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the window's sound mix differs from the headless run's")
endif()
