# The whole-game runs replayed by the engine shell: the game tests play the focus lessons and the
# first show in their own process, keeping each run's disc, event file, chosen frames and save
# file in WORK; quindral --game then plays each event file on the same disc and must show the
# same frames at the same retraces and leave the same save file.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env ZT_GAMERUN_KEEP=${WORK} ${TESTS} --gtest_filter=${FILTER}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game runs failed:\n${output}")
endif()
file(GLOB runs LIST_DIRECTORIES true ${WORK}/*)
if(NOT runs)
  message(FATAL_ERROR "the game runs kept no run in ${WORK}")
endif()
foreach(run ${runs})
  get_filename_component(name ${run} NAME)
  file(READ ${run}/every every)
  execute_process(COMMAND ${QUINDRAL} --game --disc ${run}/disc --nand ${run}/replay-nand --events ${run}/events.txt
                          --dump ${run}/replay --dump-every ${every}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: the replay ended with ${status}: ${errors}")
  endif()
  file(GLOB frames RELATIVE ${run}/frames ${run}/frames/*.png)
  foreach(frame ${frames})
    if(NOT EXISTS ${run}/replay/${frame})
      message(FATAL_ERROR "${name}: the replay shows no ${frame}")
    endif()
    file(SHA256 ${run}/frames/${frame} played)
    file(SHA256 ${run}/replay/${frame} replayed)
    if(NOT played STREQUAL replayed)
      message(FATAL_ERROR "${name}: ${frame} differs between the run and its replay")
    endif()
  endforeach()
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
