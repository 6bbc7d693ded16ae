# The ground generator's sample run by compil, as a user runs it: samples/tools/ground.vek is
# copied into WORK, where compil runs it twice with the same three names. The first run makes the
# height and ground pictures (they do not exist yet), the second reads them back; each must
# generate and write the four tiles of the 32 x 32 height map, and both scenes must be the same;
# a scene generated over an old one replaces it whole. A height picture that does not read, or an
# output that is no scene file or cannot be written, ends the run with status 1, saying so on the
# error output, and leaves the output's folder as it was: the pictures it would make are not
# made. A picture it makes that cannot be saved is said, not said made, and ends the run with
# status 1. A picture that does not read is said with the engine's reason (a TGA cut short, a grey
# one), and no run, refused or not, leaves a block of the engine's memory allocated. An output that
# cannot be written is refused before any terrain is generated.
#   cmake -DCOMPIL=<compil> -DSAMPLES=<samples folder> -DFIXTURES=<tests/image/fixtures>
#         -DWORK=<scratch folder> -P compil_ground.cmake
include(${CMAKE_CURRENT_LIST_DIR}/compil_refused.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/samples/tools ${WORK}/out)
file(COPY ${SAMPLES}/tools/ground.vek DESTINATION ${WORK}/samples/tools)

function(generate out made)
  execute_process(COMMAND ${COMPIL} samples/tools/ground.vek out/height.tga out/ground.tga ${out}
                  WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR output MATCHES "Memory block still allocated")
    message(FATAL_ERROR "${out}: compil ended with status ${status}\n${output}${errors}")
  endif()
  string(REGEX MATCHALL "ground: made [^\n]*" pictures "${output}")
  string(REGEX MATCHALL "ground: tile [^\n]*" tiles "${output}")
  string(FIND "${output}" "ground: written ${out}" at)
  if(NOT "${pictures}" STREQUAL "${made}")
    message(FATAL_ERROR "${out}: made the pictures '${pictures}', expected '${made}'\n${output}${errors}")
  endif()
  set(expected)
  foreach(t 0 1 2 3)
    list(APPEND expected "ground: tile Groundgenerator_${t}")
  endforeach()
  if(NOT "${tiles}" STREQUAL "${expected}" OR at EQUAL -1 OR NOT EXISTS ${WORK}/${out})
    message(FATAL_ERROR "${out}: wrote the tiles '${tiles}'\n${output}${errors}")
  endif()
endfunction()

# A run on the pictures made refused for its output: status 1, the reason on the error output, the
# output as it was.
function(refusedoutput reason out)
  refused("${reason}" ${out} samples/tools/ground.vek out/height.tga out/ground.tga ${out})
endfunction()

generate(out/first.scn "ground: made out/height.tga;ground: made out/ground.tga")
generate(out/second.scn "")
file(SHA256 ${WORK}/out/first.scn first)
file(SHA256 ${WORK}/out/second.scn second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the scene generated from the saved pictures differs from the first one")
endif()

file(WRITE ${WORK}/out/over.scn "an old output")
generate(out/over.scn "")
file(SHA256 ${WORK}/out/over.scn over)
if(NOT over STREQUAL first)
  message(FATAL_ERROR "the scene generated over an old output differs from the first one")
endif()

# Refused runs, each over what stands at the output, which must stay: a height picture that does
# not read, an output of another kind (a text, a script), a folder, a name in a missing folder, a
# name the disc refuses (an absolute one).
file(WRITE ${WORK}/out/bad.tga "not a picture")
file(WRITE ${WORK}/out/kept.scn "an old output")
file(WRITE ${WORK}/out/notes.txt "notes to keep")
file(MAKE_DIRECTORY ${WORK}/out/folder.scn)
file(WRITE ${WORK}/out/absolute.scn "kept outside the disc")
file(COPY ${FIXTURES}/cut16.tga ${FIXTURES}/grey8.tga DESTINATION ${WORK}/out)
refused("ground: cannot read out/bad.tga: a TGA file cut short: it holds less than the 18 bytes" out/kept.scn
        samples/tools/ground.vek out/bad.tga out/ground.tga out/kept.scn)
refused("ground: cannot read out/cut16.tga: a TGA file cut short: its pixels take 768 bytes" out/kept.scn
        samples/tools/ground.vek out/cut16.tga out/ground.tga out/kept.scn)
refused("ground: cannot read out/grey8.tga: a TGA file of a kind the engine does not read" out/kept.scn
        samples/tools/ground.vek out/grey8.tga out/ground.tga out/kept.scn)
refused("ground: cannot read out/cut16.tga: a TGA file cut short" out/kept.scn samples/tools/ground.vek out/height.tga
        out/cut16.tga out/kept.scn)
# A picture it would make beside one that does not read: refused, nothing made, nothing kept.
refused("ground: cannot read out/grey8.tga" out/kept.scn samples/tools/ground.vek out/newheight.tga out/grey8.tga
        out/kept.scn)
# One picture to be made named twice (another spelling, a link to it) would be written over itself.
file(CREATE_LINK same.tga ${WORK}/out/samelink.tga SYMBOLIC)
foreach(other ./out/same.tga out/samelink.tga)
  refused("ground: the height picture and the ground picture are one file to be made: ${other}" out/kept.scn
          samples/tools/ground.vek out/same.tga ${other} out/kept.scn)
endforeach()
file(REMOVE ${WORK}/out/samelink.tga)
refusedoutput("ground: unknown file kind of out/notes.txt" out/notes.txt)
refusedoutput("ground: unknown file kind of samples/tools/ground.vek" samples/tools/ground.vek)
refusedoutput("ground: cannot write out/folder.scn" out/folder.scn)
refusedoutput("ground: cannot write out/missing/ground.scn" out/missing/ground.scn)
refusedoutput("ground: cannot write ${WORK}/out/absolute.scn" ${WORK}/out/absolute.scn)
refused("ground: cannot write out/folder.scn" out/folder.scn samples/tools/ground.vek out/newheight.tga
        out/newground.tga out/folder.scn)

# A height picture named outside the disc folder cannot be saved: the run says so and says no
# such picture made.
execute_process(COMMAND ${COMPIL} samples/tools/ground.vek ../outside.tga out/ground.tga out/outside.scn
                WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
string(FIND "${errors}" "ground: cannot write ../outside.tga" at)
string(FIND "${output}" "ground: made" made)
if(NOT status EQUAL 1 OR at EQUAL -1 OR NOT made EQUAL -1 OR EXISTS ${WORK}/../outside.tga
   OR output MATCHES "Memory block still allocated")
  message(FATAL_ERROR "../outside.tga: status ${status}\n${output}${errors}")
endif()

# An output that cannot be written is refused before any work: no terrain is generated, no
# picture made; the engine's line says why, and the script, for a name outside the disc folder
# only, where compil takes its names from.
foreach(case "out/missing/late.scn;-1" "${WORK}/out/late.scn;1")
  list(GET case 0 out)
  list(GET case 1 told)
  execute_process(COMMAND ${COMPIL} samples/tools/ground.vek out/lateheight.tga out/lateground.tga ${out}
                  WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  string(FIND "${errors}" "ground: cannot write ${out}" at)
  string(FIND "${errors}" "ground: names are read and written in the disc folder" said)
  if(said GREATER -1)
    set(said 1)
  endif()
  if(NOT status EQUAL 1 OR at EQUAL -1 OR NOT said EQUAL told OR output MATCHES "ground: (tile|made)"
     OR EXISTS ${WORK}/out/lateheight.tga)
    message(FATAL_ERROR "${out}: status ${status}, or work done before the refusal\n${output}${errors}")
  endif()
endforeach()
