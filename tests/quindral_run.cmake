# Runs quindral on the sample twice and checks that both runs show the same frames and make the
# same sound mix, that the boot script's record came back from the internal memory and its
# frames are the ones checked in (samples/frames.sha256, whatever the build's optimisation or
# sanitizers), with pixels that show what each part of the run is. The runs that must fail are
# the cases of quindral_inputs.cmake.
foreach(run a b)
  file(REMOVE_RECURSE ${WORK}/${run} ${WORK}/nand-${run})
  file(MAKE_DIRECTORY ${WORK}/${run})
  set(dump "")
  if(run STREQUAL "a")
    set(dump --dump ${WORK}/a)
  endif()
  execute_process(COMMAND ${QUINDRAL} --disc ${SAMPLES}/disc --nand ${WORK}/nand-${run} --events ${SAMPLES}/events.txt
                          ${dump} --hash ${WORK}/${run}.sha256 --wav ${WORK}/${run}/mix.wav
                  RESULT_VARIABLE status OUTPUT_VARIABLE console)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} ended with ${status}")
  endif()
  # The boot script saves a record in the internal memory and reads it back.
  if(NOT console MATCHES "Boot record saved and read back." OR NOT EXISTS ${WORK}/nand-${run}/bootreco.sav)
    message(FATAL_ERROR "run ${run}: the boot record did not come back: ${console}")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/quindral_checkframes.cmake)
zt_sameframes(${WORK}/a.sha256 ${WORK}/b.sha256 90 "two runs")
zt_checkframes(${SAMPLES}/frames.sha256 ${WORK}/a.sha256)
# Pixels "frame x y red green blue" of the parts of the run (RGB565 frames: white reads 248 252
# 248): the sphere of the scene lit from its upper left, darker to its lower right; the HOME
# menu's bar and its BACK button lit under the pointer over the dimmed scene; the scene again
# after the menu, to the last frame, with the pointer's cross where the mouse moved it.
set(pixels "00110 190 270 104 176 224" "00110 215 290 64 100 128" "00110 240 310 32 52 64"
           "00128 320 10 40 52 72" "00128 450 240 248 224 136" "00128 100 240 216 220 224" "00128 10 400 32 40 48"
           "00135 320 264 0 0 0" "00200 500 400 248 252 248" "00200 320 264 232 124 80")
foreach(pixel ${pixels})
  string(REPLACE " " ";" fields ${pixel})
  list(GET fields 0 frame)
  list(SUBLIST fields 1 2 xy)
  list(SUBLIST fields 3 3 rgb)
  list(JOIN rgb " " colour)
  execute_process(COMMAND ${PNGPIXELS} ${WORK}/a/frame-${frame}.png ${xy} RESULT_VARIABLE status OUTPUT_VARIABLE shown)
  string(STRIP "${shown}" shown)
  if(NOT status EQUAL 0 OR NOT shown STREQUAL colour)
    message(FATAL_ERROR "frame ${frame} shows ${shown} at ${xy}, not ${colour} (status ${status})")
  endif()
endforeach()
# The sound mix of the run lasts as long as the run: a WAV header and 32,000 stereo frames a
# second, the same both times.
file(SIZE ${WORK}/a/mix.wav wavsize)
if(wavsize LESS 200000)
  message(FATAL_ERROR "the sound mix holds ${wavsize} bytes")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a/mix.wav ${WORK}/b/mix.wav RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the sound mix differs between two runs")
endif()
# A run that the boot script ends itself (its minute of frames, cut to 100 frames on a copy of
# the disc; no event file, so the run ends with the script) frees what the script made: no
# report of blocks left allocated.
include(${CMAKE_CURRENT_LIST_DIR}/quindral_copysample.cmake)
file(REMOVE_RECURSE ${WORK}/short ${WORK}/nand-short)
zt_copysample(${SAMPLES}/disc ${WORK}/short)
file(READ ${WORK}/short/init.vek script)
string(REPLACE "while(frame,<,3000)" "while(frame,<,100)" short "${script}")
if(short STREQUAL script)
  message(FATAL_ERROR "the boot script's frame limit was not found")
endif()
file(WRITE ${WORK}/short/init.vek "${short}")
execute_process(COMMAND ${QUINDRAL} --disc ${WORK}/short --nand ${WORK}/nand-short
                RESULT_VARIABLE status OUTPUT_VARIABLE console ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR "${console}${errors}" MATCHES "Memory block still allocated")
  message(FATAL_ERROR "the run to the script's end: status ${status}\n${console}${errors}")
endif()
