# The whole-game runs replayed by the engine shell: the game tests (the fixtures of this test)
# play the focus lessons and the first show in their own process, each keeping its run's disc,
# event file, frame hashes and save file in a folder of WORK; quindral --game then plays each
# event file on the same disc and must show the same frames at the same retraces and leave the
# same save file.
file(GLOB runs LIST_DIRECTORIES true ${WORK}/*)
if(NOT runs)
  message(FATAL_ERROR "the game runs kept no run in ${WORK}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/quindral_checkframes.cmake)
foreach(run ${runs})
  get_filename_component(name ${run} NAME)
  file(READ ${run}/every every)
  file(REMOVE_RECURSE ${run}/replay-nand)
  execute_process(COMMAND ${QUINDRAL} --game --disc ${run}/disc --nand ${run}/replay-nand --events ${run}/events.txt
                          --hash ${run}/replay.sha256 --dump-every ${every}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: the replay ended with ${status}: ${errors}")
  endif()
  zt_checkframes(${run}/frames.sha256 ${run}/replay.sha256)
  foreach(file QURN.sav)
    if(EXISTS ${run}/nand/${file} OR EXISTS ${run}/replay-nand/${file})
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${run}/nand/${file} ${run}/replay-nand/${file}
                      RESULT_VARIABLE differ)
      if(differ)
        message(FATAL_ERROR "${name}: the replay's ${file} differs from the run's")
      endif()
    endif()
  endforeach()
endforeach()
