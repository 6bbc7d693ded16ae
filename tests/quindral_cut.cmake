# The files a run writes (its frames, the hash list, the sound mix) are written whole or not at
# all. With a file-size limit anywhere over a file's length (SIGXFSZ ignored, as a full disc
# meets it: the write that passes the limit fails), the run ends with status 1 naming the file,
# an older hash list or mix stays as it was, and neither a temporary nor a cut frame is left; the
# cuts include the file's last bytes, which only its close writes.
#   cmake -DQUINDRAL=... -DLIMITED=... -DSAMPLES=... -DWORK=... -P quindral_cut.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/whole)
set(run --disc ${SAMPLES}/disc --nand ${WORK}/nand --events ${SAMPLES}/events.txt --frames 40)
execute_process(COMMAND ${QUINDRAL} ${run} --dump ${WORK}/whole --hash ${WORK}/whole.sha256 --wav ${WORK}/whole.wav
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the run without a limit: status ${status}: ${err}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/filecuts.cmake)

# cut(option name): the run writes the one output, over an old file of that name, at every cut.
function(cut option name)
  file(SIZE ${WORK}/whole.${name} size)
  filecuts(${size} limits)
  foreach(limit ${limits})
    file(WRITE ${WORK}/out.${name} "old")
    execute_process(COMMAND ${LIMITED} ${limit} - ${QUINDRAL} ${run} ${option} ${WORK}/out.${name}
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
    file(READ ${WORK}/out.${name} kept)
    file(GLOB left ${WORK}/*.tmp)
    if(NOT status EQUAL 1 OR NOT err MATCHES "cannot write.*out.${name}' \\(File too large\\)" OR NOT kept STREQUAL "old"
       OR left)
      message(SEND_ERROR "${option} cut at ${limit} of ${size} bytes: status ${status}, old file '${kept}', "
                         "left '${left}': ${err}")
    endif()
  endforeach()
endfunction()
cut(--hash sha256)
cut(--wav wav)

# The frames: every frame at or under the limit is written whole, the first above it fails the run.
file(GLOB frames RELATIVE ${WORK}/whole ${WORK}/whole/*.png)
largestfile(${WORK}/whole "${frames}" largest)
filecuts(${largest} limits)
foreach(limit ${limits})
  file(REMOVE_RECURSE ${WORK}/frames)
  execute_process(COMMAND ${LIMITED} ${limit} - ${QUINDRAL} ${run} --dump ${WORK}/frames RESULT_VARIABLE status
                  OUTPUT_QUIET ERROR_VARIABLE err)
  file(GLOB written RELATIVE ${WORK}/frames ${WORK}/frames/*)
  set(cutframes "")
  foreach(frame ${written})
    if(NOT EXISTS ${WORK}/whole/${frame})
      list(APPEND cutframes ${frame})
    else()
      file(SHA256 ${WORK}/frames/${frame} a)
      file(SHA256 ${WORK}/whole/${frame} b)
      if(NOT a STREQUAL b)
        list(APPEND cutframes ${frame})
      endif()
    endif()
  endforeach()
  if(NOT status EQUAL 1 OR NOT err MATCHES "cannot write '.*/frame-[0-9]+.png' \\(File too large\\)" OR cutframes)
    message(SEND_ERROR "frames cut at ${limit} of ${largest} bytes: status ${status}, not whole '${cutframes}': ${err}")
  endif()
endforeach()
