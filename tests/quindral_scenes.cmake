# Runs quindral on the scenes sample twice on one copy of its disc: both runs show the same
# frames, the ones checked in (samples/scenes-frames.sha256) in every build; the copy the script
# saves equals the scene it loaded; the first run writes the texture cache ("Saving TXC:") and
# the second reads it; and samples3d rewrites the checked-in scene byte for byte.
include(${CMAKE_CURRENT_LIST_DIR}/quindral_copysample.cmake)
file(REMOVE_RECURSE ${WORK})
zt_copysample(${SAMPLES}/scenes ${WORK}/disc)
foreach(run a b)
  execute_process(COMMAND ${QUINDRAL} --disc ${WORK}/disc --hash ${WORK}/${run}.sha256
                  RESULT_VARIABLE status OUTPUT_VARIABLE console ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} ended with ${status}: ${errors}")
  endif()
  if(NOT console MATCHES "Ball meets object:1")
    message(FATAL_ERROR "run ${run}: the ball met nothing: ${console}")
  endif()
  set(console-${run} "${console}")
endforeach()
if(NOT console-a MATCHES "Saving TXC:" OR console-b MATCHES "Saving TXC:")
  message(FATAL_ERROR "the texture cache is written by the first run only:\n${console-a}\n${console-b}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/disc/saved/demo.scn ${SAMPLES}/scenes/demo.scn
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "saved/demo.scn differs from demo.scn")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/quindral_checkframes.cmake)
zt_sameframes(${WORK}/a.sha256 ${WORK}/b.sha256 100 "two runs")
zt_checkframes(${SAMPLES}/scenes-frames.sha256 ${WORK}/a.sha256)
file(COPY ${SAMPLES}/pictures/font.pkd DESTINATION ${WORK}/generated/pictures)
file(COPY ${SAMPLES}/levels/demo.vek DESTINATION ${WORK}/generated/levels)
execute_process(COMMAND ${SAMPLES3D} ${WORK}/generated RESULT_VARIABLE status OUTPUT_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/generated/scenes/demo.scn ${SAMPLES}/scenes/demo.scn
                RESULT_VARIABLE differ)
if(NOT status EQUAL 0 OR differ)
  message(FATAL_ERROR "samples3d does not rewrite samples/scenes/demo.scn byte for byte")
endif()
