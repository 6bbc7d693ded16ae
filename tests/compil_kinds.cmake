# compil on one sample file of every kind the engine shell opens, as a user runs it: from the
# file's folder, and with "open" from the top of the samples. compil reads no controller, so a
# kind that opens a tool's window, a dialog or a flight that only a key ends must stop with status
# 75, saying so; a kind that ends by itself ends with its own status. No run may go on (each has
# a time limit), and none may leave a block of the engine's memory allocated. The samples are
# copied into WORK, where every file is written; the video viewer's sample script writes the
# video that the "vid" row opens.
#   cmake -DCOMPIL=<compil> -DSAMPLES=<samples folder> -DWORK=<scratch folder> -P compil_kinds.cmake
cmake_minimum_required(VERSION 3.20)
set(stopped "compil: the engine waits for input, and none can come: the run stops")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(folder tools pictures scenes worlds editor)
  file(COPY ${SAMPLES}/${folder} DESTINATION ${WORK})
endforeach()
file(COPY ${SAMPLES}/hello.vek DESTINATION ${WORK})

set(failures "")
# One run of compil in WORK/FOLDER with the arguments after STATUS; a status of 75 must come with
# the message that says why.
function(run folder status)
  execute_process(COMMAND ${COMPIL} ${ARGN} WORKING_DIRECTORY ${WORK}/${folder} INPUT_FILE /dev/null TIMEOUT 30
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  list(JOIN ARGN " " arguments)
  set(row "${folder}: compil ${arguments}")
  if(NOT result STREQUAL status)
    string(APPEND failures "\n  ${row}: status ${result}, expected ${status}")
  elseif(status EQUAL 75 AND NOT err MATCHES "${stopped}")
    string(APPEND failures "\n  ${row}: no \"${stopped}\" on the error output\n${err}")
  endif()
  if("${out}${err}" MATCHES "Memory block still allocated found: [0-9]+")
    string(APPEND failures "\n  ${row}: ${CMAKE_MATCH_0}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# folder | file | status: the kinds of the shell's table, one file each.
set(kinds
    "tools|notes.txt|75"       # the text editor
    "tools|tone.snd|75"        # the sound editor
    "pictures|tiles.tga|75"    # a picture shown until a press
    "pictures|stripes.pkr|75"
    "pictures|font.pkd|75"
    "pictures|rings.gif|75"
    "tools|video.vek|75"       # a script that writes clip.vid and opens it
    "tools|clip.vid|75"        # the video viewer, whose player reads input between frames
    "scenes|demo.scn|75"       # the scene's flight, which Escape ends
    "worlds|hall.wld|75"       # the world's flight
    "editor|demo.prj|75"       # the project's choice of its level
    "editor|demo_wii.bse|0"    # the level's test run, which ends with the level
    ".|hello.vek|0")           # a script that ends by itself
foreach(kind IN LISTS kinds)
  string(REPLACE "|" ";" fields "${kind}")
  list(GET fields 0 folder)
  list(GET fields 1 file)
  list(GET fields 2 status)
  run(${folder} ${status} ${file})
  if(NOT folder STREQUAL ".")
    run(. ${status} open ${folder}/${file})
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "runs of compil that failed:${failures}")
endif()
