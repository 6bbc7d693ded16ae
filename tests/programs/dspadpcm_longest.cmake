# dspadpcm's longest tone, as long and as fast as its usage allows (600,000 ms at 96,000 samples
# per second): 57,600,000 samples, which the console's heap alone cannot hold. The sound file
# holds them all: its DSP-ADPCM data is the 96-byte header and 8 bytes for every 14 samples, and
# the header names the sample count and the rate (big-endian, in the record's 16-bit words). With
# LIMITED, the same tone with 256 MB of address space (ulimit -v 250000), where the host's memory
# runs out: dspadpcm says so and ends with the status of the engine's fatal reports, writing
# nothing.
#   cmake -DDSPADPCM=... [-DLIMITED=...] -DWORK=... -P dspadpcm_longest.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${DSPADPCM} --tone 440 600000 96000 ${WORK}/big.snd RESULT_VARIABLE status
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}: ${err}")
endif()
file(READ ${WORK}/big.snd head LIMIT 256 HEX)
string(FIND "${head}" "53414d50" samp)
if(samp LESS 0)
  message(FATAL_ERROR "no SAMP chunk")
endif()
# The chunk's size (little-endian, its 8-byte header included), then the first words of the DSP
# header: 57,600,000 samples (0x036EE800), the end nibble + 1 (0x03EC76DC), 96,000 Hz (0x00017700).
math(EXPR from "${samp} + 8")
string(SUBSTRING "${head}" ${from} 32 fields)
set(expected "d83bf601" "6e0300e8" "ec03dc76" "01000077")
string(JOIN "" expected ${expected})
if(NOT fields STREQUAL expected)
  message(FATAL_ERROR "SAMP size and header ${fields}, not ${expected}")
endif()
file(SIZE ${WORK}/big.snd size)
math(EXPR datastart "${samp} / 2 + 8")
math(EXPR data "${size} - ${datastart}")
math(EXPR want "96 + 8 * ((57600000 + 13) / 14)")
if(NOT data EQUAL want)
  message(FATAL_ERROR "${data} bytes of DSP-ADPCM data, not ${want}")
endif()
if(LIMITED)
  execute_process(COMMAND ${LIMITED} - 256000000 ${DSPADPCM} --tone 440 600000 96000 ${WORK}/short.snd
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  file(GLOB left ${WORK}/short.snd*)
  if(NOT status EQUAL 70 OR NOT err MATCHES "(dspadpcm: not|\nNot) enough memory" OR left)
    message(FATAL_ERROR "out of host memory: status ${status}, left '${left}': ${err}")
  endif()
endif()
file(REMOVE_RECURSE ${WORK})
