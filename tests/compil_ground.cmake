# The ground generator's sample run by compil, as a user runs it: samples/tools/ground.vek is
# copied into WORK, where compil runs it twice with the same three names. The first run makes the
# height and ground pictures (they do not exist yet), the second reads them back; each must
# generate and write the four tiles of the 32 x 32 height map, and both scenes must be the same.
# A height picture that does not read, or an output that cannot be written, ends the run with
# status 1, saying so on the error output.
#   cmake -DCOMPIL=<compil> -DSAMPLES=<samples folder> -DWORK=<scratch folder> -P compil_ground.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/samples/tools ${WORK}/out)
file(COPY ${SAMPLES}/tools/ground.vek DESTINATION ${WORK}/samples/tools)

function(generate out made)
  execute_process(COMMAND ${COMPIL} samples/tools/ground.vek out/height.tga out/ground.tga ${out}
                  WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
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

generate(out/first.scn "ground: made out/height.tga;ground: made out/ground.tga")
generate(out/second.scn "")
file(SHA256 ${WORK}/out/first.scn first)
file(SHA256 ${WORK}/out/second.scn second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the scene generated from the saved pictures differs from the first one")
endif()

file(WRITE ${WORK}/out/bad.tga "not a picture")
execute_process(COMMAND ${COMPIL} samples/tools/ground.vek out/bad.tga out/ground.tga out/bad.scn
                WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
string(FIND "${errors}" "ground: cannot read out/bad.tga" at)
if(NOT status EQUAL 1 OR at EQUAL -1 OR EXISTS ${WORK}/out/bad.scn)
  message(FATAL_ERROR "an unreadable height picture: status ${status}, expected 1\n${output}${errors}")
endif()

# An output whose folder is missing is not written, and the run says so.
execute_process(COMMAND ${COMPIL} samples/tools/ground.vek out/height.tga out/ground.tga out/missing/ground.scn
                WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
string(FIND "${errors}" "ground: cannot write out/missing/ground.scn" at)
if(NOT status EQUAL 1 OR at EQUAL -1)
  message(FATAL_ERROR "an output that cannot be written: status ${status}, expected 1\n${output}${errors}")
endif()
