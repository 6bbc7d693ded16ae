# A whole-game run replayed by the engine shell: the game test of the same name (a fixture of
# this test) played it in its own process and kept its disc, event file, frame hashes and save
# file in RUN; quindral --game then plays the event file on the same disc and must show the same
# frames at the same retraces and leave the same save file.
get_filename_component(name ${RUN} NAME)
if(NOT EXISTS ${RUN}/every)
  message(FATAL_ERROR "${name}: the game test kept no run in ${RUN}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/quindral_checkframes.cmake)
file(READ ${RUN}/every every)
file(REMOVE_RECURSE ${RUN}/replay-nand)
execute_process(COMMAND ${QUINDRAL} --game --disc ${RUN}/disc --nand ${RUN}/replay-nand --events ${RUN}/events.txt
                        --hash ${RUN}/replay.sha256 --dump-every ${every}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${name}: the replay ended with ${status}: ${errors}")
endif()
zt_checkframes(${RUN}/frames.sha256 ${RUN}/replay.sha256)
if(EXISTS ${RUN}/nand/QURN.sav OR EXISTS ${RUN}/replay-nand/QURN.sav)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${RUN}/nand/QURN.sav ${RUN}/replay-nand/QURN.sav
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${name}: the replay's QURN.sav differs from the run's")
  endif()
endif()
