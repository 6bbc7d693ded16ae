# Runs quindral on the worlds sample twice on one copy of its disc: both runs show the same
# frames, the ones checked in (samples/worlds-frames.sha256) in every build. The line the script
# prints each frame shows the portal display at work: while the camera is in the hall, the stage
# is drawn only in frames where the doorway is in view (and it is drawn in some), and the statue
# is left out while it lies in view behind the pillar's occluder (and drawn once it shows beside
# the pillar). The counts printed are those of the world. samples3d rewrites the checked-in files
# byte for byte.
include(${CMAKE_CURRENT_LIST_DIR}/quindral_copysample.cmake)
file(REMOVE_RECURSE ${WORK})
zt_copysample(${SAMPLES}/worlds ${WORK}/disc)
foreach(run a b)
  execute_process(COMMAND ${QUINDRAL} --disc ${WORK}/disc --hash ${WORK}/${run}.sha256
                  RESULT_VARIABLE status OUTPUT_VARIABLE console ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR console MATCHES "does not load")
    message(FATAL_ERROR "run ${run} ended with ${status}: ${console}${errors}")
  endif()
  set(console-${run} "${console}")
endforeach()
if(NOT console-a MATCHES "SECTORS 2 PORTALS 2")
  message(FATAL_ERROR "the counts are not those of the world:\n${console-a}")
endif()

# Frame <n> sector <camera sector> stage <drawn> door <in view> statue <in view> drawn <drawn>
string(REGEX MATCHALL "Frame [0-9]+ sector -?[0-9]+ stage [0-9]+ door [0-9]+ statue [0-9]+ drawn [0-9]+" lines
       "${console-a}")
list(LENGTH lines count)
if(NOT count EQUAL 60)
  message(FATAL_ERROR "${count} frame lines, not 60:\n${console-a}")
endif()
set(seen "")
foreach(line ${lines})
  string(REGEX MATCH "sector (-?[0-9]+) stage ([0-9]+) door ([0-9]+) statue ([0-9]+) drawn ([0-9]+)" parsed "${line}")
  set(sector ${CMAKE_MATCH_1})
  set(stage ${CMAKE_MATCH_2})
  set(door ${CMAKE_MATCH_3})
  set(statue ${CMAKE_MATCH_4})
  set(drawn ${CMAKE_MATCH_5})
  if(sector EQUAL 0)
    if((door EQUAL 0) AND NOT (stage EQUAL 0))
      message(FATAL_ERROR "the stage is drawn with the doorway out of view: ${line}")
    endif()
    if(stage EQUAL 0)
      list(APPEND seen "hall alone")
    else()
      list(APPEND seen "hall and stage")
    endif()
    if(NOT (statue EQUAL 0) AND (drawn EQUAL 0))
      list(APPEND seen "statue culled")
    elseif(NOT (drawn EQUAL 0))
      list(APPEND seen "statue drawn")
    endif()
  elseif(sector EQUAL 1)
    list(APPEND seen "stage")
  endif()
endforeach()
foreach(state "hall alone" "hall and stage" "statue culled" "statue drawn" "stage")
  list(FIND seen "${state}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no frame shows ${state}:\n${lines}")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/quindral_checkframes.cmake)
zt_sameframes(${WORK}/a.sha256 ${WORK}/b.sha256 60 "two runs")
# The checked-in frames are the sample's first (the statue behind the pillar), its 16th (the
# stage seen through the doorway), its 31st and its last (the dancer waving in the stage); after
# a change of the sample, the lines come from
#   grep -E 'frame-00(082|097|112|141)' WORK/a.sha256
zt_checkframes(${SAMPLES}/worlds-frames.sha256 ${WORK}/a.sha256)

# A disc that lacks one of the sample's files refuses the start with the script's message, once
# the script has freed what did load: no report of blocks left allocated.
foreach(file hall.wld dancer.skn route.pt3d hall.path)
  file(REMOVE_RECURSE ${WORK}/without)
  zt_copysample(${SAMPLES}/worlds ${WORK}/without)
  file(REMOVE ${WORK}/without/${file})
  execute_process(COMMAND ${QUINDRAL} --disc ${WORK}/without RESULT_VARIABLE status OUTPUT_VARIABLE console
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 1 OR NOT console MATCHES "A file of the worlds sample does not load."
     OR "${console}${errors}" MATCHES "Memory block still allocated")
    message(FATAL_ERROR "without ${file}: status ${status}\n${console}${errors}")
  endif()
endforeach()

file(COPY ${SAMPLES}/pictures/font.pkd DESTINATION ${WORK}/generated/pictures)
file(COPY ${SAMPLES}/levels/demo.vek DESTINATION ${WORK}/generated/levels)
execute_process(COMMAND ${SAMPLES3D} ${WORK}/generated RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "samples3d ended with ${status}")
endif()
foreach(file hall.wld dancer.skn route.pt3d hall.path)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/generated/worlds/${file} ${SAMPLES}/worlds/${file}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "samples3d does not rewrite samples/worlds/${file} byte for byte")
  endif()
endforeach()
