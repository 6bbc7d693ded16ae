# Runs the engine desktop on the editor sample twice, each run on its own copy of the disc, with
# the scripted mouse and keys of samples/editor/events.txt (quindral --desktop ... demo.prj): the
# project and its level open, the tree's nodes, an actor edited and put in its drag mode, a light
# inserted, the markers imported, blocks painted in the world builder, a flight through the view,
# the modules compiled, the level text exported, the base, project and world builder file saved
# into saved/, and Exit. Both runs show the same frames, the ones checked in
# (samples/editor/frames.sha256; ZT_REWRITE_SAMPLE=1 in the environment rewrites it), write the
# same bytes, and the console shows the compile's "Operations done."; the level text holds the
# edited actor, the new light and the imported markers, and the world builder file saved is not
# the one loaded. A check disc (tests/quindral_editorcheck.vek) then reads the saved files back
# and saves them again: the same bytes; and the level text imports back into the saved base and
# exports unchanged, each number as the same float. samples3d rewrites the sample byte for byte.
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/quindral_checkframes.cmake)

# A decimal of the float text ("-12.34567") as an integer of hundred-thousandths.
function(zt_scaled text out)
  string(REGEX MATCH "^(-?)([0-9]+)\\.([0-9]+)$" parts "${text}")
  set(sign "${CMAKE_MATCH_1}")
  set(whole "${CMAKE_MATCH_2}")
  string(SUBSTRING "${CMAKE_MATCH_3}00000" 0 5 fraction)
  string(REGEX REPLACE "^0+([0-9])" "\\1" fraction "${fraction}")
  math(EXPR value "${whole} * 100000 + ${fraction}")
  if(sign)
    math(EXPR value "0 - ${value}")
  endif()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# The level text exported again after its import: the same lines, each number the same float.
# The float text prints five decimals of a single-precision value, truncated (16.5 prints as
# 16.49999, which reads back a step lower), so a number may move by its last digits: as far as
# two steps of single precision at its size, and at least two hundred-thousandths.
function(zt_sametext first second)
  file(STRINGS ${first} a)
  file(STRINGS ${second} b)
  list(LENGTH a count)
  list(LENGTH b countb)
  if(NOT count EQUAL countb)
    message(FATAL_ERROR "the level text has ${countb} lines after its import, ${count} before")
  endif()
  set(number "-?[0-9]+\\.[0-9]+")
  foreach(line IN ZIP_LISTS a b)
    string(REGEX REPLACE "${number}" "#" shape0 "${line_0}")
    string(REGEX REPLACE "${number}" "#" shape1 "${line_1}")
    if(NOT shape0 STREQUAL shape1)
      message(FATAL_ERROR "the level text's line '${line_0}' reads back as '${line_1}'")
    endif()
    string(REGEX MATCHALL "${number}" values0 "${line_0}")
    string(REGEX MATCHALL "${number}" values1 "${line_1}")
    foreach(pair IN ZIP_LISTS values0 values1)
      zt_scaled(${pair_0} x)
      zt_scaled(${pair_1} y)
      math(EXPR difference "${x} - ${y}")
      if(difference LESS 0)
        math(EXPR difference "0 - ${difference}")
      endif()
      set(size ${x})
      if(size LESS 0)
        math(EXPR size "0 - ${size}")
      endif()
      math(EXPR allowed "${size} / 4194304 + 2")
      if(difference GREATER allowed)
        message(FATAL_ERROR "the level text's line '${line_0}' reads back as '${line_1}'")
      endif()
    endforeach()
  endforeach()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/quindral_copysample.cmake)
file(REMOVE_RECURSE ${WORK})
set(saved saved/demo_wii.bse saved/demo.prj saved/demo.wbr demo.cfg)
foreach(run a b)
  zt_copysample(${SAMPLES}/editor ${WORK}/${run}/disc)
  execute_process(COMMAND ${QUINDRAL} --desktop --disc ${WORK}/${run}/disc --nand ${WORK}/${run}/nand
                          --events ${SAMPLES}/editor/events.txt --hash ${WORK}/${run}/frames.sha256 demo.prj
                  RESULT_VARIABLE status OUTPUT_VARIABLE console ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} ended with ${status}: ${console}${errors}")
  endif()
  if(NOT console MATCHES "Operations done\\.")
    message(FATAL_ERROR "run ${run}: the modules did not compile: ${console}")
  endif()
endforeach()
zt_sameframes(${WORK}/a/frames.sha256 ${WORK}/b/frames.sha256 1 "the two runs of the desktop")
foreach(name ${saved})
  if(NOT EXISTS ${WORK}/a/disc/${name})
    message(FATAL_ERROR "the desktop run did not write ${name}")
  endif()
  file(SHA256 ${WORK}/a/disc/${name} first)
  file(SHA256 ${WORK}/b/disc/${name} second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "the two runs of the desktop wrote ${name} apart")
  endif()
endforeach()
# What the run did shows in its level text: the actor's new position and class, the inserted
# light, and the markers' actor, light, path, path-finding graph and event box.
file(READ ${WORK}/a/disc/demo.cfg text)
string(REGEX REPLACE "[\r\n]" "" flat "${text}")
foreach(line "beginactor\\(\"blue1\"\\)name\\(\"blue1\"\\)modelname\\(\"dancer\"\\)classname\\(\"guest\"\\)firstpos\\(90\\."
             "beginlight\\(\"No_name\"\\)" "beginactor\\(\"guest\"\\)" "beginlight\\(\"marker\"\\)"
             "beginpath\\(\"tour\"\\)" "beginpathfind\\(\"markers\"\\)" "begineventbox\\(\"stage\"\\)")
  if(NOT flat MATCHES "${line}")
    message(FATAL_ERROR "the level text lacks ${line}: ${text}")
  endif()
endforeach()
# The blocks painted in the world builder reached its saved file.
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a/disc/saved/demo.wbr ${SAMPLES}/editor/demo.wbr
                RESULT_VARIABLE differ)
if(NOT differ)
  message(FATAL_ERROR "the world builder saved its file unchanged")
endif()
if("$ENV{ZT_REWRITE_SAMPLE}")
  file(COPY_FILE ${WORK}/a/frames.sha256 ${SAMPLES}/editor/frames.sha256)
endif()
zt_sameframes(${SAMPLES}/editor/frames.sha256 ${WORK}/a/frames.sha256 1 "the checked-in frames of the desktop")

# The saved files read back and saved again, the level text imported and exported again.
file(COPY ${WORK}/a/disc/saved DESTINATION ${WORK}/check)
file(COPY_FILE ${WORK}/a/disc/demo.cfg ${WORK}/check/demo.cfg)
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/quindral_editorcheck.vek ${WORK}/check/init.vek)
execute_process(COMMAND ${QUINDRAL} --disc ${WORK}/check RESULT_VARIABLE status OUTPUT_VARIABLE console
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT console MATCHES "Check done\\.")
  message(FATAL_ERROR "the check of the saved files ended with ${status}: ${console}${errors}")
endif()
foreach(pair "saved/demo_wii.bse;saved/demo_wii.bse.again" "saved/demo.prj;saved/demo.prj.again"
             "saved/demo.wbr;saved/demo.wbr.again")
  list(GET pair 0 one)
  list(GET pair 1 other)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/check/${one} ${WORK}/check/${other}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${one} does not read back and save byte for byte")
  endif()
endforeach()
zt_sametext(${WORK}/a/disc/demo.cfg ${WORK}/check/demo.cfg)

# samples3d rewrites the checked-in sample.
file(COPY ${SAMPLES}/pictures/font.pkd DESTINATION ${WORK}/generated/pictures)
file(COPY ${SAMPLES}/levels/demo.vek DESTINATION ${WORK}/generated/levels)
execute_process(COMMAND ${SAMPLES3D} ${WORK}/generated RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "samples3d ended with ${status}: ${errors}")
endif()
foreach(file demo_wii.wld demo_wii.bse demo.prj demo.wbr markers.scn)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/generated/editor/${file} ${SAMPLES}/editor/${file}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "samples3d does not rewrite samples/editor/${file} byte for byte")
  endif()
endforeach()
