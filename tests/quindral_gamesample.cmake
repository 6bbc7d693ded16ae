# The README's game run: quindral --game on the game's sample disc with samples/game/events.txt,
# twice, and in a window on a virtual display when one is there (XVFB_RUN). The event file's dump
# lines pick the frames each run writes; every run writes the same ones, the checked-in
# samples/game/frames.sha256 (which the career run of the game tests writes), and leaves the disc
# as it was.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB_RECURSE before RELATIVE ${GAMEDISC} ${GAMEDISC}/*)
set(runs a b)
if(XVFB_RUN)
  list(APPEND runs window)
endif()
foreach(run ${runs})
  set(command ${QUINDRAL} --game --disc ${GAMEDISC} --nand ${WORK}/nand-${run} --events ${SAMPLES}/game/events.txt
              --hash ${WORK}/${run}.sha256)
  if(run STREQUAL "window")
    set(command ${XVFB_RUN} -a ${command} --window)
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} ended with ${status}: ${errors}")
  endif()
endforeach()
file(GLOB_RECURSE after RELATIVE ${GAMEDISC} ${GAMEDISC}/*)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the run changed the disc: '${before}' became '${after}'")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/quindral_checkframes.cmake)
foreach(run ${runs})
  zt_sameframes(${WORK}/a.sha256 ${WORK}/${run}.sha256 1 "run a and run ${run}")
endforeach()
zt_sameframes(${SAMPLES}/game/frames.sha256 ${WORK}/a.sha256 1 "the checked-in frames and run a")
