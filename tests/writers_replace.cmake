# Every program's outputs are written whole beside their files and take their names at the end,
# as a user meets them: the converters and the ground generator run by compil, the frames, hash
# list and sound mix of quindral, a tool's file (dspadpcm) and the internal-memory folder of
# gamenand. For each file output: a private file (0600) stays private, a symbolic link stays a
# link and its file gets the new content, and 120 files of the user's named like its temporaries
# are neither touched nor in the way. For every output: SIGTERM at the program's Nth write (strace
# injects it) ends the run with status 143, leaving the old output or the whole new one and no
# temporary.
#   cmake -DCOMPIL=<compil> -DQUINDRAL=<quindral> -DDSPADPCM=<dspadpcm> -DGAMENAND=<gamenand>
#         -DGAMEDISC=<game disc folder> -DSAMPLES=<samples folder> -DWORK=<scratch folder>
#         [-DSTRACE=<strace>] -P writers_replace.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/samples/tools ${WORK}/samples/scenes)
file(COPY ${SAMPLES}/tools/convert.vek ${SAMPLES}/tools/ground.vek DESTINATION ${WORK}/samples/tools)
file(COPY ${SAMPLES}/scenes/demo.scn DESTINATION ${WORK}/samples/scenes)
file(COPY ${SAMPLES}/disc ${SAMPLES}/events.txt DESTINATION ${WORK})

# The writers: a name, the output (under out/) and the command that writes it (OUT standing for
# the output), run in WORK.
set(writers
    "obj|demo.obj|${COMPIL} samples/tools/convert.vek samples/scenes/demo.scn OUT"
    "tmv|demo.tmv|${COMPIL} samples/tools/convert.vek samples/scenes/demo.scn OUT"
    "scn|demo.scn|${COMPIL} samples/tools/convert.vek samples/scenes/demo.scn OUT"
    "ground|ground.scn|${COMPIL} samples/tools/ground.vek out/h.tga out/g.tga OUT"
    "hash|frames.sha256|${QUINDRAL} --disc disc --nand nand --events events.txt --frames 60 --hash OUT"
    "wav|mix.wav|${QUINDRAL} --disc disc --nand nand --events events.txt --frames 60 --wav OUT"
    "tone|tone.snd|${DSPADPCM} --tone 440 300 16000 OUT")

function(unpack writer)
  string(REPLACE "|" ";" parts "${writer}")
  list(GET parts 0 name)
  list(GET parts 1 output)
  list(GET parts 2 command)
  set(name ${name} PARENT_SCOPE)
  set(output ${output} PARENT_SCOPE)
  set(command "${command}" PARENT_SCOPE)
endfunction()

# Runs the writer with its output at target (a path under out/); its status in status, its
# error output in errors. PREFIX names a program that runs it (strace).
function(write command target)
  cmake_parse_arguments(W "" "" "PREFIX" ${ARGN})
  string(REPLACE "OUT" "${target}" run "${command}")
  separate_arguments(run UNIX_COMMAND "${run}")
  execute_process(COMMAND ${W_PREFIX} ${run} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result OUTPUT_QUIET
                  ERROR_VARIABLE err)
  set(status ${result} PARENT_SCOPE)
  set(errors "${err}" PARENT_SCOPE)
endfunction()

function(mode file result)
  execute_process(COMMAND stat -c %a ${file} OUTPUT_VARIABLE bits OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${result} ${bits} PARENT_SCOPE)
endfunction()

# check(what CONDITION...): what is said when the condition does not hold.
function(check what)
  if(NOT (${ARGN}))
    message(SEND_ERROR "${what}")
  endif()
endfunction()

# The temporaries left in out/ and the folders in it.
function(leftovers result)
  file(GLOB left ${WORK}/out/*.tmp ${WORK}/out/*/*.tmp)
  set(${result} "${left}" PARENT_SCOPE)
endfunction()

foreach(writer ${writers})
  unpack("${writer}")
  file(REMOVE_RECURSE ${WORK}/out ${WORK}/nand)
  file(MAKE_DIRECTORY ${WORK}/out/real)
  # The output as an undisturbed run writes it.
  write("${command}" out/${output})
  check("${name}: the first run ended with ${status}: ${errors}" status EQUAL 0)
  file(SHA256 ${WORK}/out/${output} whole)
  set(whole_${name} ${whole})

  # A private file stays private.
  file(WRITE ${WORK}/out/${output} "old")
  execute_process(COMMAND chmod 600 ${WORK}/out/${output})
  write("${command}" out/${output})
  mode(${WORK}/out/${output} bits)
  file(SHA256 ${WORK}/out/${output} now)
  check("${name}: over a 0600 file: status ${status}, mode ${bits}: ${errors}"
        status EQUAL 0 AND bits STREQUAL 600 AND now STREQUAL whole)

  # A link stays a link, and its file is replaced by what a plain file of the link's name gets
  # (a file may hold its own name).
  write("${command}" out/link-${output})
  file(SHA256 ${WORK}/out/link-${output} whole)
  file(REMOVE ${WORK}/out/link-${output})
  file(WRITE ${WORK}/out/real/${output} "old")
  file(CREATE_LINK real/${output} ${WORK}/out/link-${output} SYMBOLIC)
  write("${command}" out/link-${output})
  file(SHA256 ${WORK}/out/real/${output} now)
  check("${name}: through a link: status ${status}: ${errors}"
        status EQUAL 0 AND IS_SYMLINK ${WORK}/out/link-${output} AND now STREQUAL whole)

  # 120 files of the user's named like the temporaries.
  file(WRITE ${WORK}/out/${output}.tmp "mine")
  foreach(n RANGE 1 119)
    file(WRITE ${WORK}/out/${output}.${n}.tmp "mine")
  endforeach()
  write("${command}" out/${output})
  file(GLOB named ${WORK}/out/${output}.*tmp)
  list(LENGTH named count)
  file(READ ${WORK}/out/${output}.57.tmp kept)
  check("${name}: beside 120 temporaries' names: status ${status}, ${count} of them left, ${kept}: ${errors}"
        status EQUAL 0 AND count EQUAL 120 AND kept STREQUAL mine)
  file(REMOVE ${named})
endforeach()

if(NOT STRACE)
  message("strace is not installed: the runs ended by SIGTERM are skipped")
  return()
endif()

# SIGTERM at the Nth write of the run (its console lines count): the old output or the whole new
# one, and nothing beside it. A run that ends before its Nth write ends 0.
# The leak check of a sanitizer build cannot run under strace (it traces the program itself).
set(killer ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${STRACE} -f -qq -o /dev/null -e trace=write,rename,renameat2
           -e inject=write:signal=SIGTERM:when=)
list(APPEND writers
     "nand|nand|${GAMENAND} ${GAMEDISC} OUT"
     "frames|frames|${QUINDRAL} --disc disc --nand nand --events events.txt --frames 40 --dump OUT"
     "newframes|newframes|${QUINDRAL} --disc disc --nand nand --events events.txt --frames 40 --dump OUT")
foreach(writer ${writers})
  unpack("${writer}")
  foreach(at 1 3 6 10 20 40)
    # A sanitized program's runtime writes to a pipe of its own before main sets the handlers.
    if(SANITIZED AND at LESS 3)
      continue()
    endif()
    file(REMOVE_RECURSE ${WORK}/out ${WORK}/nand)
    file(MAKE_DIRECTORY ${WORK}/out)
    file(WRITE ${WORK}/out/${output} "old")
    if(name MATCHES "nand|frames")
      file(REMOVE ${WORK}/out/${output})
    endif()
    if(name STREQUAL "nand" OR name STREQUAL "frames")
      file(MAKE_DIRECTORY ${WORK}/out/${output})
    endif()
    write("${command}" out/${output} PREFIX ${killer}${at})
    leftovers(left)
    check("${name}, SIGTERM at write ${at}: status ${status}, left ${left}: ${errors}"
          (status EQUAL 143 OR status EQUAL 0) AND NOT left)
    # A frame folder that the run made goes with it.
    if(name STREQUAL "newframes")
      check("newframes, SIGTERM at write ${at}: status ${status}, the frame folder it made left"
            status EQUAL 0 OR NOT EXISTS ${WORK}/out/${output})
    elseif(NOT IS_DIRECTORY ${WORK}/out/${output})
      file(READ ${WORK}/out/${output} now LIMIT 3)
      file(SHA256 ${WORK}/out/${output} hash)
      check("${name}, SIGTERM at write ${at}: neither the old output nor the whole new one"
            now STREQUAL old OR hash STREQUAL whole_${name})
    endif()
  endforeach()
endforeach()

# The end of a run puts its frames in place and completes its hash list and mix as one step, over
# an earlier run's: SIGTERM at a rename, a removal or a write of its end waits until the step is
# done, then ends the run (143). One before the end ends it at once, and the earlier files stay.
# Either way the frames, the list and the mix are all the earlier ones or all the new ones. A
# rename of the end that fails (strace injects EPERM) leaves the earlier frames, list and mix,
# names the file and its reason, and ends the run with 1. The earlier run wrote every 5th retrace
# to retrace 45 (10 frames), the new one every 7th to retrace 40.
set(endrun --disc disc --nand nand --events events.txt --dump out/frames --hash out/frames.sha256 --wav out/mix.wav)
# The frame folder's entries with their digests, the list's and the mix's digests, and the
# temporaries beside them.
function(outputs result)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${WORK}/out/frames ${WORK}/out/frames/*)
  set(files "")
  foreach(entry ${entries})
    if(IS_DIRECTORY ${WORK}/out/frames/${entry})
      list(APPEND files "${entry}/")
    else()
      file(SHA256 ${WORK}/out/frames/${entry} hash)
      list(APPEND files "${entry} ${hash}")
    endif()
  endforeach()
  file(SHA256 ${WORK}/out/frames.sha256 list)
  file(SHA256 ${WORK}/out/mix.wav mix)
  file(GLOB left ${WORK}/out/*.tmp)
  set(${result} "${files}|${list}|${mix}|${left}" PARENT_SCOPE)
endfunction()
# Runs quindral to the end of the retrace given writing a frame every N retraces, over what out/
# holds (nothing with FRESH); COMMAND names a program that runs it (strace).
function(endrun every frames)
  cmake_parse_arguments(E "FRESH" "" "COMMAND" ${ARGN})
  if(E_FRESH)
    file(REMOVE_RECURSE ${WORK}/out ${WORK}/nand)
    file(MAKE_DIRECTORY ${WORK}/out)
  endif()
  execute_process(COMMAND ${E_COMMAND} ${QUINDRAL} ${endrun} --frames ${frames} --dump-every ${every} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
  set(status ${result} PARENT_SCOPE)
  set(errors "${err}" PARENT_SCOPE)
endfunction()
endrun(7 40 FRESH)
outputs(new)
endrun(5 45 FRESH)
outputs(earlier)
check("the earlier run and the new one: status ${status}, ${errors}" status EQUAL 0 AND NOT earlier STREQUAL new)
set(tracer ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${STRACE} -f -qq -o /dev/null -e inject=)
# The renames of the new run: its frames (the second one the internal memory's record), the last
# frame kept at the end; then the end's moves (renameat2), the list and the mix.
foreach(at "rename:signal=SIGTERM:when=3" "rename:signal=SIGTERM:when=8" "rename:signal=SIGTERM:when=9"
           "rename:signal=SIGTERM:when=10" "rename:signal=SIGTERM:when=12" "rename:signal=SIGTERM:when=16"
           "renameat2:signal=SIGTERM:when=1" "renameat2:signal=SIGTERM:when=10" "unlink:signal=SIGTERM:when=2"
           "unlinkat:signal=SIGTERM:when=9" "write:signal=SIGTERM:when=100")
  endrun(5 45 FRESH)
  endrun(7 40 COMMAND ${tracer}${at})
  outputs(now)
  check("SIGTERM at ${at}: status ${status}, ${errors}"
        (status EQUAL 143 AND now STREQUAL earlier) OR
        ((status EQUAL 143 OR status EQUAL 0) AND now STREQUAL new))
endforeach()
foreach(at "renameat2:error=EPERM:when=2|cannot remove the frame 'out/frames/frame-[0-9]+.png' of an earlier run"
           "renameat2:error=EPERM:when=12|cannot put the frame 'out/frames/frame-[0-9]+.png' in its place")
  string(REPLACE "|" ";" parts "${at}")
  list(GET parts 0 at)
  list(GET parts 1 said)
  endrun(5 45 FRESH)
  endrun(7 40 COMMAND ${tracer}${at})
  outputs(now)
  check("${at}: status ${status}, ${errors}" status EQUAL 1 AND now STREQUAL earlier AND
        errors MATCHES "quindral: ${said} \\(Operation not permitted\\): the frame folder keeps the earlier frames\n")
endforeach()
