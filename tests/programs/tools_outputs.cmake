# The generators' outputs are written whole or not at all, and a file that cannot be written ends
# the generator with its name (status 1), whatever writer makes it: the engine's (pictures,
# scenes, skins, projects, configuration files) or the generator's own. Each row makes one output
# a folder; the generator must say so and leave the folder as it was. Then winboxskins writes its
# skins over old ones with a file-size limit (SIGXFSZ ignored, as a full disc meets it) at several
# cuts: it fails, and every file is either its old bytes or its new ones whole.
#   cmake -DPROGRAMS=... -DLIMITED=... -DSAMPLES=... -DFIXTURES=... -DFONT=... -DWORK=... -P tools_outputs.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../filecuts.cmake)
file(REMOVE_RECURSE ${WORK})

# A samples folder with what samples3d makes its samples from.
function(samplesinputs folder)
  foreach(input pictures/font.pkd levels/demo.vek)
    get_filename_component(sub ${input} DIRECTORY)
    file(COPY ${SAMPLES}/${input} DESTINATION ${folder}/${sub})
  endforeach()
endfunction()

# blocked(program output arguments...): the output (in the work folder) is a folder.
set(failures "")
function(blocked program output)
  file(REMOVE_RECURSE ${WORK}/run)
  file(MAKE_DIRECTORY ${WORK}/run/${output})
  file(WRITE ${WORK}/run/${output}/kept "the user's own")
  samplesinputs(${WORK}/run/samples)
  string(REPLACE "@RUN@" "${WORK}/run" arguments "${ARGN}")
  execute_process(COMMAND ${PROGRAMS}/${program} ${arguments} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  string(FIND "${err}\n" "\n" end)
  string(SUBSTRING "${err}" 0 ${end} line)
  if(NOT status EQUAL 1 OR NOT line MATCHES "^${program}: cannot write \".*${output}\": Is a directory$"
     OR NOT EXISTS ${WORK}/run/${output}/kept)
    set(failures "${failures}\n  ${program} with ${output} a folder: status ${status}, first line '${line}'"
        PARENT_SCOPE)
  endif()
endfunction()
blocked(winboxskins skins/winbox/cursor.pkd @RUN@/skins)
blocked(samples3d samples/scenes/demo.scn @RUN@/samples)
blocked(samples3d samples/worlds/dancer.skn @RUN@/samples)
blocked(samples3d samples/editor/demo.prj @RUN@/samples)
blocked(bitmapseeds corpus/zt_bitmap_pkd_fuzz/level3.pkd @RUN@/corpus ${FIXTURES})
blocked(gamedisc disc/config/Tanzelle.cfg disc @RUN@/disc ${FONT})
if(failures)
  message(SEND_ERROR "outputs that a folder stood in for:${failures}")
endif()

execute_process(COMMAND ${PROGRAMS}/winboxskins ${WORK}/whole RESULT_VARIABLE status)
file(GLOB_RECURSE skins RELATIVE ${WORK}/whole ${WORK}/whole/*)
largestfile(${WORK}/whole "${skins}" largest)
math(EXPR last "${largest} - 1")
foreach(limit 0 1 4095 4096 4097 ${last})
  file(REMOVE_RECURSE ${WORK}/cut)
  foreach(skin ${skins})
    file(WRITE ${WORK}/cut/${skin} "old")
  endforeach()
  execute_process(COMMAND ${LIMITED} ${limit} - ${PROGRAMS}/winboxskins ${WORK}/cut RESULT_VARIABLE status
                  ERROR_VARIABLE err)
  file(GLOB_RECURSE left RELATIVE ${WORK}/cut ${WORK}/cut/*)
  if(NOT status EQUAL 1 OR NOT err MATCHES "^winboxskins: cannot write \"[^\"]*\": File too large\n$")
    message(SEND_ERROR "winboxskins cut at ${limit}: status ${status}: ${err}")
  endif()
  if(NOT left STREQUAL skins)
    message(SEND_ERROR "winboxskins cut at ${limit} left the files '${left}'")
  endif()
  foreach(skin ${skins})
    file(READ ${WORK}/cut/${skin} bytes LIMIT 3)
    file(SHA256 ${WORK}/cut/${skin} a)
    file(SHA256 ${WORK}/whole/${skin} b)
    if(NOT bytes STREQUAL "old" AND NOT a STREQUAL b)
      message(SEND_ERROR "winboxskins cut at ${limit}: ${skin} is cut")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${WORK})
