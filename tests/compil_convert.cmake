# The converters run by compil, as a user runs them: samples/tools/convert.vek takes the scenes
# sample to OBJ and back to a scene, and the hand-written ship.obj (with its companion
# ship.obj.tmv) to TMV and on to a scene. The samples are copied into WORK, where compil runs and
# every file is written; each run must end well and say what it wrote, and the scenes made must
# convert again to OBJ files holding the groups the source had.
#   cmake -DCOMPIL=<compil> -DSAMPLES=<samples folder> -DWORK=<scratch folder> -P compil_convert.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/samples/tools ${WORK}/samples/scenes ${WORK}/out)
file(COPY ${SAMPLES}/tools/convert.vek ${SAMPLES}/tools/ship.obj ${SAMPLES}/tools/ship.obj.tmv
     DESTINATION ${WORK}/samples/tools)
file(COPY ${SAMPLES}/scenes/demo.scn DESTINATION ${WORK}/samples/scenes)

function(convert in out)
  execute_process(COMMAND ${COMPIL} samples/tools/convert.vek ${in} ${out} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${in} -> ${out}: compil ended with status ${status}\n${output}${errors}")
  endif()
  string(FIND "${output}" "convert: written ${out}" at)
  if(at EQUAL -1 OR NOT EXISTS ${WORK}/${out})
    message(FATAL_ERROR "${in} -> ${out}: not written\n${output}${errors}")
  endif()
endfunction()

# The "g" lines of an OBJ file, sorted.
function(groups file result)
  file(STRINGS ${WORK}/${file} lines REGEX "^g ")
  list(SORT lines)
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

convert(samples/scenes/demo.scn out/demo.obj)
convert(out/demo.obj out/demo.scn)
convert(out/demo.scn out/again.obj)
groups(out/demo.obj before)
groups(out/again.obj after)
if(NOT before STREQUAL after OR before STREQUAL "")
  message(FATAL_ERROR "demo.scn -> OBJ -> scn lost its objects: ${before} became ${after}")
endif()

convert(samples/tools/ship.obj out/ship.tmv)
convert(out/ship.tmv out/ship.scn)
convert(out/ship.scn out/ship.obj)
groups(out/ship.obj ship)
if(NOT ship STREQUAL "g deck;g hull;g mast;g sail")
  message(FATAL_ERROR "ship.obj -> TMV -> scn holds the groups ${ship}")
endif()
