# compil on one sample file of every kind the engine shell opens, as a user runs it: from the
# file's folder, and with "open" from the top of the samples. compil reads no controller, so a
# kind that opens a tool's window, a dialog or a flight that only a key ends must stop with status
# 75, saying so; a kind that ends by itself ends with its own status. No run may go on (each has
# a time limit), and none may leave a block of the engine's memory allocated. The samples are
# copied into WORK, where every file is written; the video viewer's sample script writes the
# video that the "vid" row opens. The tools' sample scripts run likewise, each on a fresh copy of
# their folder as the README runs them; "open" of a missing file, of a kind the shell does not
# open and of no file fails with status 1, naming the file and the reason.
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
# The run's result against the status expected (a status of 75 must come with the message that
# says why), added to failures; a macro, so that it reads and writes the caller's variables.
macro(checkstatus)
  if(NOT result STREQUAL status)
    string(APPEND failures "\n  ${row}: status ${result}, expected ${status}")
  elseif(status EQUAL 75 AND NOT err MATCHES "${stopped}")
    string(APPEND failures "\n  ${row}: no \"${stopped}\" on the error output\n${err}")
  endif()
endmacro()

# One run of compil in WORK/FOLDER with the arguments after STATUS; a status of 75 must come with
# the message that says why.
function(run folder status)
  execute_process(COMMAND ${COMPIL} ${ARGN} WORKING_DIRECTORY ${WORK}/${folder} INPUT_FILE /dev/null TIMEOUT 30
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  list(JOIN ARGN " " arguments)
  set(row "${folder}: compil ${arguments}")
  checkstatus()
  if("${out}${err}" MATCHES "Memory block still allocated found: [0-9]+")
    string(APPEND failures "\n  ${row}: ${CMAKE_MATCH_0}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# A tool's sample script run in a fresh copy of the tools' folder: it must end with STATUS
# (saying why at 75) and leave LEFT blocks allocated, all made in FILES (the allocator keeps the
# last 15 characters of a file's name): the records the script made itself and frees after the
# tool answers, which no module keeps a list of.
function(runtool script status left files)
  set(folder ${WORK}/tools-${script})
  file(REMOVE_RECURSE ${folder})
  file(COPY ${SAMPLES}/tools/ DESTINATION ${folder})
  execute_process(COMMAND ${COMPIL} ${script} WORKING_DIRECTORY ${folder} INPUT_FILE /dev/null TIMEOUT 30
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  set(row "tools: compil ${script} (a fresh copy)")
  checkstatus()
  set(found 0)
  if("${out}${err}" MATCHES "Memory block still allocated found: ([0-9]+)")
    set(found ${CMAKE_MATCH_1})
  endif()
  string(REGEX MATCHALL "File:[^ \n]+" blocks "${out}${err}")
  list(TRANSFORM blocks REPLACE "^File:" "")
  list(REMOVE_DUPLICATES blocks)
  string(REPLACE " " ";" allowed "${files}")
  list(REMOVE_ITEM blocks ${allowed})
  if(NOT found EQUAL left OR blocks)
    string(APPEND failures "\n  ${row}: ${found} blocks left, expected ${left} (of \"${files}\"); made elsewhere: ${blocks}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# compil in WORK with the arguments after MESSAGE must fail (status 1) with the message on the
# error output, leaving no block allocated.
function(refused message)
  execute_process(COMMAND ${COMPIL} ${ARGN} WORKING_DIRECTORY ${WORK} INPUT_FILE /dev/null TIMEOUT 30
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  list(JOIN ARGN " " arguments)
  set(row "compil ${arguments}")
  if(NOT result EQUAL 1)
    string(APPEND failures "\n  ${row}: status ${result}, expected 1")
  endif()
  string(FIND "${err}" "${message}" at)
  if(at LESS 0)
    string(APPEND failures "\n  ${row}: no \"${message}\" on the error output\n${err}")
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

# script | status | blocks left | their files: each tool's window stops the run (the importer
# draws its scene and ends; video.vek is a row of the kinds above); the field, the sound and the
# plan (a graph with its nodes' fields) are the scripts' own.
set(tools
    "field.vek|75|2|zt_field.cpp"
    "memory.vek|75|2|zt_sound.cpp"
    "graph.vek|75|14|grapheditor.cpp zt_field.cpp"
    "groundwindow.vek|75|0|"
    "wbeditor.vek|75|0|"
    "paint.vek|75|0|"
    "sound.vek|75|0|"
    "importer.vek|0|0|")
foreach(tool IN LISTS tools)
  string(REPLACE "|" ";" fields "${tool}")
  list(GET fields 0 script)
  list(GET fields 1 status)
  list(GET fields 2 left)
  list(LENGTH fields count)
  set(files "")
  if(count GREATER 3)
    list(GET fields 3 files)
  endif()
  runtool(${script} ${status} ${left} "${files}")
endforeach()

refused("tools/missing.txt: error: not opened: no such file, or an empty one" open tools/missing.txt)
refused("tools/ship.obj: error: not opened: the shell opens no file of the kind \"obj\"" open tools/ship.obj)
refused("compil: error: open: no file named" open)

if(failures)
  message(FATAL_ERROR "runs of compil that failed:${failures}")
endif()
