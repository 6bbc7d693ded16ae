# Runs the shell's level editor kinds on the editor sample (samples/editor): a level base ("bse",
# the levels sample's level under that name), a world ("wld", the same file) and a scene ("scn",
# the marker scene), each with the sample's test.txt, which holds Escape down from the first
# frame and, once the test run would be flying, presses the left mouse button. Every run ends
# with status 0, and its test run ended on Escape: the last frames are the shell's still screen,
# not a flight that goes on.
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
  math(EXPR first "${count} - 50")
  list(SUBLIST frames ${first} 50 last)
  list(TRANSFORM last REPLACE " .*" "")
  list(REMOVE_DUPLICATES last)
  list(LENGTH last distinct)
  if(NOT distinct EQUAL 1)
    message(FATAL_ERROR "${file}: the test run did not end on Escape (${distinct} different last frames)")
  endif()
endforeach()
