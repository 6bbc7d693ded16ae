# Runs the shell's level editor kinds on the editor sample (samples/editor): a level base ("bse",
# the levels sample's level under that name), a world ("wld", the same file) and a scene ("scn",
# the marker scene), each with the sample's test.txt: the player walks and fires in the level,
# the left mouse button flies the camera through the world and the scene, and Escape ends the
# test run. Every run ends with status 0; its test run moved (the start-up screens alone show
# fewer than 30 different frames) and ended on Escape: the last frames are the shell's still
# screen, not a flight that goes on.
include(${CMAKE_CURRENT_LIST_DIR}/quindral_copysample.cmake)
file(REMOVE_RECURSE ${WORK})
zt_copysample(${SAMPLES}/editor ${WORK}/disc)
foreach(file demo_wii.bse demo_wii.wld markers.scn)
  execute_process(COMMAND ${QUINDRAL} --disc ${WORK}/disc --events ${SAMPLES}/editor/test.txt
                          --hash ${WORK}/${file}.sha256 ${file}
                  RESULT_VARIABLE status OUTPUT_VARIABLE console ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT console MATCHES "${file}\n")
    message(FATAL_ERROR "${file}: status ${status}: ${console}${errors}")
  endif()
  file(STRINGS ${WORK}/${file}.sha256 frames)
  list(LENGTH frames count)
  if(count LESS 60)
    message(FATAL_ERROR "${file}: only ${count} frames")
  endif()
  set(hashes ${frames})
  list(TRANSFORM hashes REPLACE " .*" "")
  list(REMOVE_DUPLICATES hashes)
  list(LENGTH hashes distinct)
  if(distinct LESS 80)
    message(FATAL_ERROR "${file}: the test run did not move (${distinct} different frames)")
  endif()
  math(EXPR first "${count} - 50")
  list(SUBLIST frames ${first} 50 last)
  list(TRANSFORM last REPLACE " .*" "")
  list(REMOVE_DUPLICATES last)
  list(LENGTH last distinct)
  if(NOT distinct EQUAL 1)
    message(FATAL_ERROR "${file}: the test run did not end on Escape (${distinct} different last frames)")
  endif()
endforeach()
