# The README's game run: quindral --game on the game's sample disc with samples/game/events.txt,
# on a copy of the late-game internal memory (build/samples/game-nand), headless or in a window
# on a virtual display (XVFB_RUN given). The event file's dump lines pick the frames the run
# writes: they are the checked-in samples/game/frames.sha256 (which the career run of the game
# tests writes), the save the run leaves is samples/game/save.sha256's, and the disc is as it
# was. Each run (RUN: a, b or window) is a test of its own, so that the runs go side by side.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${GAMENAND}/ DESTINATION ${WORK}/nand)
file(GLOB_RECURSE before RELATIVE ${GAMEDISC} ${GAMEDISC}/*)
set(command ${QUINDRAL} --game --disc ${GAMEDISC} --nand ${WORK}/nand --events ${SAMPLES}/game/events.txt
            --hash ${WORK}/frames.sha256)
if(XVFB_RUN)
  set(command ${XVFB_RUN} -a ${command} --window)
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "run ${RUN} ended with ${status}: ${errors}")
endif()
file(GLOB_RECURSE after RELATIVE ${GAMEDISC} ${GAMEDISC}/*)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the run changed the disc: '${before}' became '${after}'")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/quindral_checkframes.cmake)
zt_sameframes(${SAMPLES}/game/frames.sha256 ${WORK}/frames.sha256 1 "the checked-in frames and run ${RUN}")
file(SHA256 ${WORK}/nand/QURN.sav saved)
file(READ ${SAMPLES}/game/save.sha256 expected)
if(NOT expected STREQUAL "${saved}  QURN.sav\n")
  message(FATAL_ERROR "run ${RUN} saved ${saved}, not as samples/game/save.sha256: ${expected}")
endif()
