# Runs quindral twice on fresh copies of the pictures sample (samples/pictures/) and checks that
# its boot script saved the three pictures by extension (a GIF, an engine picture, a TGA of 48 x
# 48), that both runs show the same frames, those checked in (samples/pictures-frames.sha256: the
# pictures, text and profiling bars, and the heap graph's frames, which follow the allocator's
# blocks and not where the host put its heaps), and that the last frame shows the heap graph at
# the bottom of the screen and the profiling overlay's bars at its top.
include(${CMAKE_CURRENT_LIST_DIR}/quindral_checkframes.cmake)
file(REMOVE_RECURSE ${WORK})
file(GLOB sample LIST_DIRECTORIES false ${SAMPLES}/pictures/*)
foreach(run a b)
  file(COPY ${sample} DESTINATION ${WORK}/${run}/disc)
  execute_process(COMMAND ${QUINDRAL} --disc ${WORK}/${run}/disc --dump ${WORK}/${run}/frames
                          --hash ${WORK}/${run}/frames.sha256
                  RESULT_VARIABLE status OUTPUT_VARIABLE console ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR console MATCHES "Error")
    message(FATAL_ERROR "run ${run} of the sample ended with ${status}: ${console}${errors}")
  endif()
endforeach()

# Each saved file starts as its kind does; the TGA holds 48 x 48 pixels.
foreach(saved "tiles.gif;474946383761" "rings.pkd;504b5244" "stripes.tga;000002000000000200000000300030")
  list(GET saved 0 name)
  list(GET saved 1 start)
  if(NOT EXISTS ${WORK}/a/disc/saved/${name})
    message(FATAL_ERROR "saved/${name} was not written")
  endif()
  string(LENGTH ${start} digits)
  math(EXPR bytes "${digits} / 2")
  file(READ ${WORK}/a/disc/saved/${name} head LIMIT ${bytes} HEX)
  if(NOT head STREQUAL start)
    message(FATAL_ERROR "saved/${name} starts with ${head}, not ${start}")
  endif()
endforeach()

zt_sameframes(${WORK}/a/frames.sha256 ${WORK}/b/frames.sha256 20 "two runs")
zt_checkframes(${SAMPLES}/pictures-frames.sha256 ${WORK}/a/frames.sha256)
file(GLOB frames ${WORK}/a/frames/*.png)
list(SORT frames)
list(GET frames -1 frame)

# Pixels of the last 640 x 528 frame, "x y red green blue" (the frame is RGB565: white reads
# 248 252 248).
set(pixels
    # The heap graph's 274 rows: its white top line, the grey heading (right of its title and of
    # the overlay's last line), the black gap, the grey field, and the first column's green
    # blocks, which stop short of the bottom row.
    "600 253 0 0 0" "600 254 248 252 248" "600 255 128 128 128" "600 270 96 96 96" "600 271 0 0 0" "639 272 64 64 64"
    "0 527 64 64 64" "0 526 0 128 0"
    # The profiling overlay: the frame-time bar on the frame-rate line (30 ms of 40 across,
    # yellow at half alpha) and the flush element's bar (the whole frame, green at a quarter).
    "0 26 120 124 0" "479 35 120 124 0" "480 30 0 0 0" "0 36 0 0 0" "0 98 0 60 0" "639 107 0 60 0" "0 108 0 0 0")
set(points "")
set(colours "")
foreach(pixel ${pixels})
  string(REPLACE " " ";" fields ${pixel})
  list(SUBLIST fields 0 2 xy)
  list(SUBLIST fields 2 3 rgb)
  list(JOIN rgb " " colour)
  list(APPEND points ${xy})
  list(APPEND colours "${colour}")
endforeach()
execute_process(COMMAND ${PNGPIXELS} ${frame} ${points} RESULT_VARIABLE status OUTPUT_VARIABLE shown)
string(STRIP "${shown}" shown)
string(REPLACE "\n" ";" shown "${shown}")
if(NOT status EQUAL 0 OR NOT shown STREQUAL colours)
  message(FATAL_ERROR "the frame shows ${shown}, not ${colours} (status ${status})")
endif()
