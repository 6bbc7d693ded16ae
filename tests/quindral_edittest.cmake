# Runs the shell's level editor kinds on the samples: a level base ("bse", the levels sample's
# level under that name), a world ("wld", the same file) and a scene ("scn", the scenes sample),
# each with an event file that holds Escape down from the first frame and, once the test run
# would be flying, the left mouse button. Every run ends with status 0, and its test run ended on
# Escape: the last frames are the shell's still screen, not a flight that goes on.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SAMPLES}/levels/ DESTINATION ${WORK}/levels)
file(COPY_FILE ${SAMPLES}/levels/demo_wii.wld ${WORK}/levels/demo_wii.bse)
file(COPY ${SAMPLES}/scenes/ DESTINATION ${WORK}/scenes)
file(WRITE ${WORK}/escape.txt "1 keyboard down 27\n450 mouse press left\n550 end\n")
foreach(run "levels;demo_wii.bse" "levels;demo_wii.wld" "scenes;demo.scn")
  list(GET run 0 disc)
  list(GET run 1 file)
  execute_process(COMMAND ${QUINDRAL} --disc ${WORK}/${disc} --events ${WORK}/escape.txt --hash ${WORK}/${file}.sha256
                          ${file}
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
