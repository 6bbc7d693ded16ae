# Runs quindral on the sound sample twice and checks that the plug-in script started its sounds,
# that the mix it wrote is not silent, lasts the run, is the same both times and is the one
# checked in (samples/sound/mix.sha256: the voices mix in integers, whatever the build).
foreach(run a b)
  file(REMOVE_RECURSE ${WORK}/${run})
  file(MAKE_DIRECTORY ${WORK}/${run})
  execute_process(COMMAND ${QUINDRAL} --disc ${SAMPLES}/sound --nand ${WORK}/${run}/nand
                          --events ${SAMPLES}/sound/events.txt --wav ${WORK}/${run}/mix.wav
                  RESULT_VARIABLE status OUTPUT_VARIABLE console ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT console MATCHES "Music and chime playing.")
    message(FATAL_ERROR "run ${run} ended with ${status}: ${console}${errors}")
  endif()
  # The engine reports the blocks a script left allocated; the plug-in frees its sounds.
  if(console MATCHES "still allocated")
    message(FATAL_ERROR "run ${run} left memory allocated: ${console}")
  endif()
endforeach()
# A header and 32,000 stereo frames a second for the four seconds of the events at least.
file(SIZE ${WORK}/a/mix.wav wavsize)
if(wavsize LESS 512044)
  message(FATAL_ERROR "the sound mix holds ${wavsize} bytes")
endif()
# Not silent: some sample after the 44-byte header is not zero.
file(READ ${WORK}/a/mix.wav data OFFSET 44 HEX)
if(NOT data MATCHES "[1-9a-f]")
  message(FATAL_ERROR "the sound mix is silent")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a/mix.wav ${WORK}/b/mix.wav RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the sound mix differs between two runs")
endif()
file(STRINGS ${SAMPLES}/sound/mix.sha256 expected)
file(SHA256 ${WORK}/a/mix.wav hash)
if(NOT expected MATCHES "^${hash} ")
  message(FATAL_ERROR "the sound mix is not the checked-in one (${hash})")
endif()
