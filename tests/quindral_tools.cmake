# A tool's sample run: quindral on a copy of samples/tools (the tools save into their disc) with
# the tool's event file, twice. Both runs must show the same frames, the checked-in
# samples/tools/<TOOL>-frames.sha256, and leave the same bytes in every file they write (SAVED:
# the files' names on the disc). ARGS are quindral's further arguments (a script, --keyboard, a
# file of a shell kind). ZT_REWRITE_SAMPLE=1 in the environment rewrites the checked-in list.
include(${CMAKE_CURRENT_LIST_DIR}/quindral_checkframes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/quindral_copysample.cmake)
file(REMOVE_RECURSE ${WORK})
foreach(run a b)
  zt_copysample(${SAMPLES}/tools ${WORK}/${run}/disc)
  execute_process(COMMAND ${QUINDRAL} --disc ${WORK}/${run}/disc --nand ${WORK}/${run}/nand
                          --events ${SAMPLES}/tools/${TOOL}.txt --hash ${WORK}/${run}/frames.sha256 ${ARGS}
                  RESULT_VARIABLE status OUTPUT_VARIABLE console ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} run ${run} ended with ${status}: ${console}${errors}")
  endif()
  # The console's voices refuse a sound without its DSP-ADPCM header: a tool's sample plays
  # only sounds that they take.
  if(console MATCHES "Sound error detected!")
    message(FATAL_ERROR "${TOOL} run ${run} played a sound that the voices refuse: ${console}")
  endif()
endforeach()
zt_sameframes(${WORK}/a/frames.sha256 ${WORK}/b/frames.sha256 1 "the two runs of ${TOOL}")
foreach(name ${SAVED})
  if(NOT EXISTS ${WORK}/a/disc/${name})
    message(FATAL_ERROR "the ${TOOL} run did not write ${name}")
  endif()
  file(SHA256 ${WORK}/a/disc/${name} first)
  file(SHA256 ${WORK}/b/disc/${name} second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "the two runs of ${TOOL} wrote ${name} apart")
  endif()
endforeach()
if("$ENV{ZT_REWRITE_SAMPLE}")
  file(COPY_FILE ${WORK}/a/frames.sha256 ${SAMPLES}/tools/${TOOL}-frames.sha256)
endif()
zt_sameframes(${SAMPLES}/tools/${TOOL}-frames.sha256 ${WORK}/a/frames.sha256 1 "the checked-in frames of ${TOOL}")
