# Runs quindral on the sample's first retraces (the splash shows a frame at retrace 2 and at
# every retrace from 4 on) with --dump-every and checks which frames it writes: the first frame
# shown in each span of N retraces and the last one. The frame folder holds frames of earlier
# runs and files of other kinds: the frames go before a run writes its own, the rest stays.
# Then checks that --dump-every without --dump or without a positive number stops it with
# status 2.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/frames/frame-00003.png)
foreach(name frame-00001.png frame-99999.png frame-123456.png frame-1.png frame-00001.png.keep frame-0000x.png notes.txt)
  file(WRITE ${WORK}/frames/${name} "earlier")
endforeach()
set(kept frame-00001.png.keep frame-00003.png frame-0000x.png frame-1.png notes.txt)

function(run every frames)
  execute_process(COMMAND ${QUINDRAL} --disc ${SAMPLES}/disc --nand ${WORK}/nand --events ${SAMPLES}/events.txt
                          --frames ${frames} --dump ${WORK}/frames --dump-every ${every}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "--dump-every ${every}: status ${status}: ${errors}")
  endif()
endfunction()

function(expect every frames)
  file(GLOB written RELATIVE ${WORK}/frames ${WORK}/frames/*)
  set(wanted ${kept})
  foreach(frame ${ARGN})
    list(APPEND wanted ${frame})
  endforeach()
  list(SORT written)
  list(SORT wanted)
  if(NOT written STREQUAL wanted)
    message(FATAL_ERROR "--dump-every ${every} --frames ${frames} left '${written}', not '${wanted}'")
  endif()
endfunction()

# Spans of 7: retraces 0-6 (frame 2), 7-13 (7), ... 42-48 (42), and the last frame, 45.
run(7 45)
expect(7 45 frame-00002.png frame-00007.png frame-00014.png frame-00021.png frame-00028.png frame-00035.png
       frame-00042.png frame-00045.png)
# A second run into the same folder leaves only its own frames there; its last frame is one of
# its spans' first.
run(10 30)
expect(10 30 frame-00002.png frame-00010.png frame-00020.png frame-00030.png)
foreach(file ${kept})
  if(NOT IS_DIRECTORY ${WORK}/frames/${file})
    file(READ ${WORK}/frames/${file} content)
    if(NOT content STREQUAL "earlier")
      message(FATAL_ERROR "${file} was changed")
    endif()
  endif()
endforeach()

foreach(case "--dump-every;3" "--dump;${WORK}/frames;--dump-every;0" "--dump;${WORK}/frames;--dump-every;x"
             "--dump;${WORK}/frames;--dump-every")
  execute_process(COMMAND ${QUINDRAL} --disc ${SAMPLES}/disc --nand ${WORK}/nand ${case} RESULT_VARIABLE status
                  ERROR_VARIABLE text OUTPUT_QUIET)
  if(NOT status EQUAL 2 OR NOT text MATCHES "quindral: (option )?--dump-every needs")
    message(FATAL_ERROR "${case}: status ${status}, message '${text}'")
  endif()
endforeach()
