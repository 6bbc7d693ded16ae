# Runs quindral on the levels sample twice, each run on its own copy of the disc, with the
# scripted remote of events.txt: both runs print the same console lines and show the same frames,
# the ones checked in (samples/levels-frames.sha256) in every build. The console shows the level
# at work: the player reaches the doorway's event box, the walker stops at the last key of its
# path, a ball of the player's lamp hits the world, and the level quits after its 300 frames.
# The script then saves the base, loads that copy and saves it again: the two files are the same
# bytes, and the saves of both runs too. samples3d rewrites the checked-in level byte for byte
# from the worlds sample's files and the script samples/levels/demo.vek.
include(${CMAKE_CURRENT_LIST_DIR}/quindral_copysample.cmake)
file(REMOVE_RECURSE ${WORK})
foreach(run a b)
  zt_copysample(${SAMPLES}/levels ${WORK}/disc-${run})
  execute_process(COMMAND ${QUINDRAL} --disc ${WORK}/disc-${run} --events ${SAMPLES}/levels/events.txt
                          --hash ${WORK}/${run}.sha256
                  RESULT_VARIABLE status OUTPUT_VARIABLE console ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR console MATCHES "does not load")
    message(FATAL_ERROR "run ${run} ended with ${status}: ${console}${errors}")
  endif()
  set(console-${run} "${console}")
endforeach()
if(NOT console-a STREQUAL console-b)
  message(FATAL_ERROR "the two runs print different lines:\n${console-a}\n--\n${console-b}")
endif()
foreach(line "Event box door reached by player at frame [0-9]+\n"
             "walker at the last key of round at frame [0-9]+, [0-9] units away\n"
             "Projectile hit at frame [0-9]+\n" "Level quit with code 1\n")
  if(NOT console-a MATCHES "${line}")
    message(FATAL_ERROR "no line \"${line}\" on the console:\n${console-a}")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/quindral_checkframes.cmake)
zt_sameframes(${WORK}/a.sha256 ${WORK}/b.sha256 300 "two runs")
# The checked-in frames: the player walking to the doorway, in it, turning round in the stage,
# and the last; after a change of the sample, the lines come from
#   grep -E 'frame-00(150|250|350|469)' WORK/a.sha256
zt_checkframes(${SAMPLES}/levels-frames.sha256 ${WORK}/a.sha256)

file(COPY ${SAMPLES}/pictures/font.pkd DESTINATION ${WORK}/generated/pictures)
file(COPY ${SAMPLES}/levels/demo.vek DESTINATION ${WORK}/generated/levels)
execute_process(COMMAND ${SAMPLES3D} ${WORK}/generated RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "samples3d ended with ${status}: ${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/generated/levels/demo_wii.wld
                        ${SAMPLES}/levels/demo_wii.wld RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "samples3d does not rewrite samples/levels/demo_wii.wld byte for byte")
endif()

foreach(pair "disc-a/saved/first.wld;disc-b/saved/first.wld" "disc-a/saved/first.wld;disc-a/saved/second.wld")
  list(GET pair 0 one)
  list(GET pair 1 other)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${one} ${WORK}/${other} RESULT_VARIABLE differ)
  if(differ)
    file(SIZE ${WORK}/${one} size-one)
    file(SIZE ${WORK}/${other} size-other)
    message(FATAL_ERROR "${one} (${size-one} bytes) and ${other} (${size-other} bytes) differ")
  endif()
endforeach()
