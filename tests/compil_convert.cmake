# The converters run by compil, as a user runs them: samples/tools/convert.vek takes the scenes
# sample to OBJ and back to a scene, and the hand-written ship.obj (with its companion
# ship.obj.tmv) to TMV and on to a scene. The samples are copied into WORK, where compil runs and
# every file is written; each run must end well and say what it wrote, and the scenes made must
# convert again to OBJ files holding the groups the source had. A conversion that cannot be made
# ends with status 1, saying why on the error output, and writes nothing.
# With ASSIMP (the assimp command line tool) the OBJ files written from demo.scn and ship.obj are
# read by assimp instead, which must find their objects and triangles; a run without assimp
# installed says so and is skipped.
#   cmake -DCOMPIL=<compil> -DSAMPLES=<samples folder> -DWORK=<scratch folder> [-DASSIMP=<assimp>]
#         -P compil_convert.cmake
if(DEFINED ASSIMP AND NOT EXISTS "${ASSIMP}")
  message("assimp is not installed: skipped")
  return()
endif()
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

# A conversion refused: status 1, the reason on the error output, no file written.
function(refused reason in out)
  execute_process(COMMAND ${COMPIL} samples/tools/convert.vek ${in} ${out} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  string(FIND "${errors}" "${reason}" at)
  get_filename_component(written "${out}" ABSOLUTE BASE_DIR ${WORK})
  if(NOT status EQUAL 1 OR at EQUAL -1 OR (NOT out STREQUAL "" AND EXISTS ${written}))
    message(FATAL_ERROR "'${in}' -> '${out}': status ${status}, expected 1 and '${reason}'\n${output}${errors}")
  endif()
endfunction()

# The "g" lines of an OBJ file, sorted.
function(groups file result)
  file(STRINGS ${WORK}/${file} lines REGEX "^g ")
  list(SORT lines)
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# assimp info of an OBJ file: it must load, with the meshes (by name) and triangles expected.
function(assimpinfo file meshes faces)
  execute_process(COMMAND ${ASSIMP} info ${file} WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors RESULT_VARIABLE status)
  string(REGEX MATCH "Faces: *([0-9]+)" ignored "${output}")
  set(counted ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "[0-9]+ \\(([a-z]+)\\): \\[" named "${output}")
  string(REGEX REPLACE "[0-9]+ \\(([a-z]+)\\): \\[" "\\1" named "${named}")
  if(NOT status EQUAL 0 OR NOT counted EQUAL faces OR NOT named STREQUAL meshes)
    message(FATAL_ERROR "assimp read ${file} as meshes ${named} of ${counted} faces (status ${status}), "
                        "expected ${meshes} of ${faces}\n${output}${errors}")
  endif()
endfunction()

if(DEFINED ASSIMP)
  convert(samples/scenes/demo.scn out/demo.obj)
  assimpinfo(out/demo.obj "floor;crate;orb;ball;pool;pane;sign" 898)
  convert(samples/tools/ship.obj out/ship.obj)
  assimpinfo(out/ship.obj "hull;deck;mast;sail" 21)
  return()
endif()

file(WRITE ${WORK}/out/bad.obj "v 1e99 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\n")
refused("convert: cannot read out/missing.obj" out/missing.obj out/missing.scn)
refused("convert: cannot read out/bad.obj" out/bad.obj out/bad.scn)
refused("convert: cannot read out/demo.txt" out/demo.txt out/demo.scn)
refused("convert: unknown file kind of out/demo.txt" samples/tools/ship.obj out/demo.txt)
refused("usage: compil samples/tools/convert.vek IN OUT" samples/tools/ship.obj "")
# An output the disc refuses (an absolute name) or whose folder is missing is not written.
refused("convert: cannot write ${WORK}/out/absolute.obj" samples/tools/ship.obj ${WORK}/out/absolute.obj)
refused("convert: cannot write out/missing/ship.obj" samples/tools/ship.obj out/missing/ship.obj)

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
