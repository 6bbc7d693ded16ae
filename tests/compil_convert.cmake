# The converters run by compil, as a user runs them: samples/tools/convert.vek takes the scenes
# sample to OBJ and back to a scene, and the hand-written ship.obj (with its companion
# ship.obj.tmv) to TMV and on to a scene. The samples are copied into WORK, where compil runs and
# every file is written; each run must end well and say what it wrote, and the scenes made must
# convert again to OBJ files holding the groups the source had. A conversion that cannot be made
# (an input that is no scene, an output or a picture it cannot write) ends with status 1, saying
# why on the error output, and leaves the output as it was; a good one replaces an old output
# whole. Neither leaves a temporary file or touches a file of the user's named like one. A name
# outside the disc folder is refused with the reason and what to do, and an output that cannot be
# written before the input is read.
# With ASSIMP (the assimp command line tool) the OBJ files written from demo.scn and ship.obj are
# read by assimp instead, which must find their objects and triangles; a run without assimp
# installed says so and is skipped.
#   cmake -DCOMPIL=<compil> -DSAMPLES=<samples folder> -DWORK=<scratch folder> [-DASSIMP=<assimp>]
#         -P compil_convert.cmake
if(DEFINED ASSIMP AND NOT EXISTS "${ASSIMP}")
  message("assimp is not installed: skipped")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/compil_refused.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/samples/tools ${WORK}/samples/scenes ${WORK}/out)
file(COPY ${SAMPLES}/tools/convert.vek ${SAMPLES}/tools/ship.obj ${SAMPLES}/tools/ship.obj.tmv
     DESTINATION ${WORK}/samples/tools)
file(COPY ${SAMPLES}/scenes/demo.scn DESTINATION ${WORK}/samples/scenes)

# A conversion that ends well, saying it wrote out; the error output it gave goes to ERRORS when
# asked for.
function(convert in out)
  file(GLOB before ${WORK}/out/*.tmp)
  execute_process(COMMAND ${COMPIL} samples/tools/convert.vek ${in} ${out} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${in} -> ${out}: compil ended with status ${status}\n${output}${errors}")
  endif()
  file(GLOB after ${WORK}/out/*.tmp)
  string(FIND "${output}" "convert: written ${out}" at)
  if(at EQUAL -1 OR NOT EXISTS ${WORK}/${out} OR NOT before STREQUAL after)
    message(FATAL_ERROR "${in} -> ${out}: not written, or temporary files ${after}\n${output}${errors}")
  endif()
  if(ARGC GREATER 2)
    set(${ARGV2} "${errors}" PARENT_SCOPE)
  endif()
endfunction()

# A conversion refused: status 1, the reason on the error output, the output as it was.
function(refusedconversion reason in out)
  refused("${reason}" "${out}" samples/tools/convert.vek ${in} ${out})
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

# Inputs that are no scene, each converted over an old output that must stay: a number that is
# none or too large refuses the file at its line; a file that reads without faces (binary data, a
# text that is not OBJ, points only, an empty TMV or scene file) is no conversion.
file(WRITE ${WORK}/out/kept.scn "an old output")
file(WRITE ${WORK}/out/bad.obj "v 1e99 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\n")
file(WRITE ${WORK}/out/nan.obj "v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n")
file(WRITE ${WORK}/out/points.obj "v 0 0 0\nv 1 0 0\nv 0 1 0\n")
file(WRITE ${WORK}/out/empty.tmv "tmv_start()\nscene()\ntmv_end()\n")
file(WRITE ${WORK}/out/empty.vek "class empty\nlabel main\n  zt_scn3d_save(zt_scn3d_new(), string::\"out/empty.scn\")\n  return 0\n")
configure_file(${SAMPLES}/scenes/demo.scn ${WORK}/out/binary.obj COPYONLY)
configure_file(${SAMPLES}/tools/convert.vek ${WORK}/out/text.obj COPYONLY)
execute_process(COMMAND ${COMPIL} out/empty.vek WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/out/empty.scn)
  message(FATAL_ERROR "out/empty.scn not written (status ${status})")
endif()
refusedconversion("convert: cannot read out/missing.obj" out/missing.obj out/kept.scn)
refusedconversion("Number out of range, line 1 of out/bad.obj" out/bad.obj out/kept.scn)
refusedconversion("convert: cannot read out/bad.obj" out/bad.obj out/kept.scn)
refusedconversion("Not a number, line 2 of out/nan.obj" out/nan.obj out/kept.scn)
refusedconversion("convert: cannot read out/nan.obj" out/nan.obj out/kept.scn)
refusedconversion("convert: cannot read out/demo.txt" out/demo.txt out/kept.scn)
refusedconversion("Line holds a NUL character, line 1 of out/binary.obj" out/binary.obj out/kept.scn)
refusedconversion("convert: no faces in out/text.obj" out/text.obj out/kept.scn)
refusedconversion("convert: no faces in out/points.obj" out/points.obj out/kept.scn)
refusedconversion("convert: no faces in out/empty.tmv" out/empty.tmv out/kept.scn)
refusedconversion("convert: no faces in out/empty.scn" out/empty.scn out/kept.scn)

# Outputs it cannot write, each over what stands there, which must stay: a kind it does not know
# (a text, a script, a name without extension), a folder (beside a file of the user's named as
# its temporary file would be), a name in a missing folder, a name the disc refuses (an absolute
# one), a TMV file whose first picture's name is a folder's.
file(WRITE ${WORK}/out/notes.txt "notes to keep")
file(MAKE_DIRECTORY ${WORK}/out/folder ${WORK}/out/folder.obj ${WORK}/out/pictures/floor.tga)
file(WRITE ${WORK}/out/folder.obj.tmp "the user's own file")
file(WRITE ${WORK}/out/pictures/demo.tmv "an old output")
file(WRITE ${WORK}/out/absolute.obj "kept outside the disc")
refusedconversion("convert: unknown file kind of out/notes.txt" samples/tools/ship.obj out/notes.txt)
refusedconversion("convert: unknown file kind of samples/tools/convert.vek" samples/tools/ship.obj
                  samples/tools/convert.vek)
refusedconversion("convert: unknown file kind of out/folder" samples/tools/ship.obj out/folder)
refusedconversion("convert: cannot write out/folder.obj" samples/tools/ship.obj out/folder.obj)
refusedconversion("convert: cannot write out/missing/ship.obj" samples/tools/ship.obj out/missing/ship.obj)
refusedconversion("convert: cannot write ${WORK}/out/absolute.obj" samples/tools/ship.obj ${WORK}/out/absolute.obj)
refusedconversion("convert: cannot write out/pictures/floor.tga" samples/scenes/demo.scn out/pictures/demo.tmv)
# A TMV file's picture that would be written over a picture the input reads (a TMV file in the disc
# folder, whose pictures are read there, converted beside itself, or through a link to one of its
# pictures) is refused before any picture is written.
file(GLOB before ${WORK}/*.tga)
convert(samples/scenes/demo.scn demo.tmv)
file(MAKE_DIRECTORY ${WORK}/out/tmvlink)
file(CREATE_LINK ../../crate.tga ${WORK}/out/tmvlink/crate.tga SYMBOLIC)
file(SHA256 ${WORK}/floor.tga floor)
set(clash "convert: the picture would be written over a file the conversion reads: ")
refusedconversion("${clash}floor.tga" demo.tmv copy.tmv)
refusedconversion("${clash}out/tmvlink/crate.tga" demo.tmv out/tmvlink/copy.tmv)
file(SHA256 ${WORK}/floor.tga after)
if(NOT after STREQUAL floor OR EXISTS ${WORK}/out/tmvlink/floor.tga)
  message(FATAL_ERROR "a refused conversion wrote a picture")
endif()
file(GLOB made ${WORK}/*.tga)
list(REMOVE_ITEM made ${before})
file(REMOVE ${made} ${WORK}/demo.tmv)
file(REMOVE_RECURSE ${WORK}/out/tmvlink)
refused("usage: compil samples/tools/convert.vek IN OUT" "" samples/tools/convert.vek samples/tools/ship.obj)

# A name outside the disc folder (the folder compil runs in) is refused with the reason and what to
# do, and an output that cannot be written (a name too long for its folder too) before any work:
# the bad OBJ file is not read. What to do is said only for a name outside the disc folder.
set(outside "the name leaves the disc folder")
set(todo "convert: names are read and written in the disc folder, the folder compil runs in: for a file outside it, run compil from a folder that holds both files")
string(REPEAT h 300 longname)
foreach(case "${SAMPLES}/tools/ship.obj;out/kept.scn;convert: cannot read ${SAMPLES}/tools/ship.obj;${outside};1"
             "out/bad.obj;${WORK}/out/absolute.obj;convert: cannot write ${WORK}/out/absolute.obj;${outside};1"
             "out/bad.obj;../out/kept.scn;convert: cannot write ../out/kept.scn;${outside};1"
             "out/bad.obj;out/missing/bad.scn;convert: cannot write out/missing/bad.scn;No such file or directory;-1"
             "out/bad.obj;out/folder.obj;convert: cannot write out/folder.obj;Is a directory;-1"
             "out/bad.obj;out/${longname}.scn;convert: cannot write out/${longname}.scn;File name too long;-1")
  list(GET case 0 in)
  list(GET case 1 out)
  list(GET case 2 line)
  list(GET case 3 reason)
  list(GET case 4 told)
  refusedconversion("${line}" ${in} ${out})
  execute_process(COMMAND ${COMPIL} samples/tools/convert.vek ${in} ${out} WORKING_DIRECTORY ${WORK}
                  OUTPUT_QUIET ERROR_VARIABLE errors)
  string(FIND "${errors}" "${reason}" at)
  string(FIND "${errors}" "${todo}" said)
  if(said GREATER -1)
    set(said 1)
  endif()
  if(at EQUAL -1 OR NOT said EQUAL told OR errors MATCHES "Number out of range")
    message(FATAL_ERROR "${in} -> ${out}: no reason '${reason}' and what to do, or work done first:\n${errors}")
  endif()
endforeach()

# An index outside the points read is taken as the nearest one, and its line is named.
file(WRITE ${WORK}/out/index.obj "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 9\nf -4 1 2\n")
convert(out/index.obj out/index.scn errors)
foreach(line 5 6)
  string(FIND "${errors}" "Index out of range, line ${line} of out/index.obj" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "out/index.obj: line ${line} not named\n${errors}")
  endif()
endforeach()
string(FIND "${errors}" "line 4 of" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "out/index.obj: line 4 named\n${errors}")
endif()

# A good conversion replaces an old output whole, and leaves the user's files named as its
# temporary file might be as they were.
file(WRITE ${WORK}/out/over.obj "an old output, longer than nothing")
file(WRITE ${WORK}/out/over.obj.tmp "the user's own file")
file(WRITE ${WORK}/out/over.obj.1.tmp "the user's other file")
convert(samples/tools/ship.obj out/over.obj)
foreach(kept over.obj.tmp over.obj.1.tmp)
  file(READ ${WORK}/out/${kept} text)
  if(NOT text MATCHES "^the user's")
    message(FATAL_ERROR "out/${kept} became '${text}'")
  endif()
endforeach()
convert(samples/tools/ship.obj out/fresh.obj)
file(SHA256 ${WORK}/out/over.obj over)
file(SHA256 ${WORK}/out/fresh.obj fresh)
if(NOT over STREQUAL fresh)
  message(FATAL_ERROR "ship.obj converted over an old output differs from a fresh conversion")
endif()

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

# A file-size limit stops the write, not the program (SIGXFSZ left as the shell sets it): the old
# output stays, no temporary is left, and the reason is said.
file(WRITE ${WORK}/out/limited.scn "old")
execute_process(COMMAND sh -c "ulimit -f 1 && exec \"$0\" samples/tools/convert.vek samples/tools/ship.obj out/limited.scn"
                        ${COMPIL} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
file(READ ${WORK}/out/limited.scn kept)
file(GLOB left ${WORK}/out/limited.scn*tmp)
if(NOT status EQUAL 1 OR NOT errors MATCHES "cannot write out/limited.scn: File too large" OR NOT kept STREQUAL "old"
   OR left)
  message(FATAL_ERROR "under a file-size limit: status ${status}, '${kept}', left ${left}: ${errors}")
endif()
