# Runs quindral on the sample's first retraces (the splash shows a frame at retrace 2 and at
# every retrace from 4 on) with --dump-every and checks which frames it writes: the first frame
# shown in each span of N retraces and the last one. The frame folder holds frames of an earlier
# run and files of other kinds: the frames go when a run puts its own in place, the rest stays.
# --hash lists the digests of the same frames, with --dump or without (when it writes no frame),
# and a list that cannot be written fails the run. Then checks that --dump-every without --dump
# or --hash or without a positive number stops it with status 2. An event file's dump lines pick
# the frames written. A refused run removes no frame and puts none in place: refused before it
# starts (for an option, or for a file named as a frame that is none of an earlier run's), or
# from inside once it has shown frames (its boot script or its file).
#   cmake -DQUINDRAL=... -DSAMPLES=... -DOTHERPNG=<a PNG of another writer> -DWORK=... -P quindral_dump.cmake
file(REMOVE_RECURSE ${WORK})
# A frame of an earlier run, which the folders below hold under several names.
execute_process(COMMAND ${QUINDRAL} --disc ${SAMPLES}/disc --nand ${WORK}/nand --events ${SAMPLES}/events.txt --frames 3
                        --dump ${WORK}/earlier RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
set(oldframe ${WORK}/earlier/frame-00002.png)
if(NOT status EQUAL 0 OR NOT EXISTS ${oldframe})
  message(FATAL_ERROR "the earlier run: status ${status}: ${errors}")
endif()
foreach(name frame-00001.png frame-99999.png frame-123456.png)
  configure_file(${oldframe} ${WORK}/frames/${name} COPYONLY)
endforeach()
foreach(name frame-1.png frame-00001.png.keep frame-0000x.png notes.txt)
  file(WRITE ${WORK}/frames/${name} "earlier")
endforeach()
set(kept frame-00001.png.keep frame-0000x.png frame-1.png notes.txt)

function(run every frames)
  execute_process(COMMAND ${QUINDRAL} --disc ${SAMPLES}/disc --nand ${WORK}/nand --events ${SAMPLES}/events.txt
                          --frames ${frames} --dump ${WORK}/frames --dump-every ${every} --hash ${WORK}/dumped.sha256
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

# The list of the second run holds the digests of its files, as sha256sum gives them; a run with
# --hash alone lists the same and writes no frame; a list that cannot be written fails the run.
set(listed "")
foreach(frame frame-00002.png frame-00010.png frame-00020.png frame-00030.png)
  file(SHA256 ${WORK}/frames/${frame} hash)
  string(APPEND listed "${hash}  ${frame}\n")
endforeach()
file(READ ${WORK}/dumped.sha256 dumped)
if(NOT dumped STREQUAL listed)
  message(FATAL_ERROR "--hash listed\n${dumped}not\n${listed}")
endif()
set(common --disc ${SAMPLES}/disc --nand ${WORK}/nand --events ${SAMPLES}/events.txt --frames 30 --dump-every 10)
file(GLOB_RECURSE before ${WORK}/*.png)
execute_process(COMMAND ${QUINDRAL} ${common} --hash ${WORK}/alone.sha256 RESULT_VARIABLE status OUTPUT_QUIET
                WORKING_DIRECTORY ${WORK})
file(READ ${WORK}/alone.sha256 alone)
file(GLOB_RECURSE after ${WORK}/*.png)
if(NOT status EQUAL 0 OR NOT alone STREQUAL listed OR NOT before STREQUAL after)
  message(FATAL_ERROR "--hash alone: status ${status}, frame files '${after}', list\n${alone}")
endif()
# A list that cannot be created is refused before the run; one that fails as it is written fails
# the run at its end.
execute_process(COMMAND ${QUINDRAL} ${common} --hash ${WORK}/missing/list.sha256 RESULT_VARIABLE status OUTPUT_QUIET
                ERROR_VARIABLE text)
if(NOT status EQUAL 2 OR NOT text MATCHES "^quindral: cannot write '.*/missing/list.sha256' \\(No such file")
  message(FATAL_ERROR "a list that cannot be created: status ${status}, message '${text}'")
endif()
if(EXISTS /dev/full)
  execute_process(COMMAND ${QUINDRAL} ${common} --hash /dev/full RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE text)
  if(NOT status EQUAL 1 OR NOT text MATCHES "^quindral: cannot write '/dev/full' \\(No space left on device\\)")
    message(FATAL_ERROR "a list that cannot be written: status ${status}, message '${text}'")
  endif()
endif()

# An event file with dump lines has only the first frame shown at or after each written, and
# nothing else, --dump-every or not.
file(READ ${SAMPLES}/events.txt sample)
file(WRITE ${WORK}/dumps.txt "${sample}5 dump\n12 dump\n12 dump\n")
execute_process(COMMAND ${QUINDRAL} --disc ${SAMPLES}/disc --nand ${WORK}/nand --events ${WORK}/dumps.txt --frames 30
                        --dump ${WORK}/frames --dump-every 10 RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dump lines: status ${status}: ${errors}")
endif()
expect("dump lines" 30 frame-00005.png frame-00012.png)

# A run refused for any option keeps the frames of the earlier run, and leaves no hash list or sound
# mix begun: every check that can refuse the run comes before the frames go. A frame folder that
# cannot be made refuses the run after the hash list and the mix are begun, and removes them.
file(REMOVE_RECURSE ${WORK}/refused)
file(MAKE_DIRECTORY ${WORK}/refused/frames ${WORK}/refused/folder)
configure_file(${oldframe} ${WORK}/refused/frames/frame-00001.png COPYONLY)
file(WRITE ${WORK}/refused/file "a file, not a folder")
set(nowindow env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
foreach(case "--hash;${WORK}/refused/folder" "--wav;${WORK}/refused/folder" "--hash;${WORK}/refused/missing/list"
             "--wav;${WORK}/refused/missing/mix.wav" "--window" "--events;${WORK}/refused/folder"
             "--hash;${WORK}/refused/list;--wav;${WORK}/refused/mix.wav;--dump;${WORK}/refused/file/frames")
  set(dump --dump ${WORK}/refused/frames)
  if(case MATCHES "file/frames")
    set(dump "")
  endif()
  execute_process(COMMAND ${nowindow} ${QUINDRAL} --disc ${SAMPLES}/disc --nand ${WORK}/nand ${dump} ${case}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE text)
  file(GLOB_RECURSE left RELATIVE ${WORK}/refused ${WORK}/refused/*)
  if(NOT status EQUAL 2 OR NOT left STREQUAL "file;frames/frame-00001.png")
    message(FATAL_ERROR "${case}: status ${status} (${text}), left '${left}'")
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

include(${CMAKE_CURRENT_LIST_DIR}/digests.cmake)

# A file named as a frame that is no frame of an earlier run is the user's: a PNG of another
# writer (of the same size, bit depth and colour type as a frame), a file that is no PNG, a
# folder, a link to an earlier frame. The run is refused (status 2), naming it, and the folder
# stays as it was, the earlier frame beside it too.
foreach(case png text folder link)
  file(REMOVE_RECURSE ${WORK}/users)
  configure_file(${oldframe} ${WORK}/users/frame-00002.png COPYONLY)
  file(WRITE ${WORK}/users/notes.txt "the user's notes")
  if(case STREQUAL "png")
    configure_file(${OTHERPNG} ${WORK}/users/frame-00001.png COPYONLY)
  elseif(case STREQUAL "text")
    file(WRITE ${WORK}/users/frame-00001.png "the user's own file")
  elseif(case STREQUAL "folder")
    file(MAKE_DIRECTORY ${WORK}/users/frame-00001.png)
  else()
    file(CREATE_LINK frame-00002.png ${WORK}/users/frame-00001.png SYMBOLIC)
  endif()
  digests(${WORK}/users before)
  execute_process(COMMAND ${QUINDRAL} --disc ${SAMPLES}/disc --nand ${WORK}/nand --events ${SAMPLES}/events.txt
                          --frames 10 --dump ${WORK}/users RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE text)
  digests(${WORK}/users after)
  if(NOT status EQUAL 2 OR NOT after STREQUAL before OR
     NOT text MATCHES "^quindral: the frame folder '[^']*/users' holds 'frame-00001.png', which is no frame of an earlier run: a run replaces those, so move it away or name another folder with --dump\n$")
    message(FATAL_ERROR "a user's frame-00001.png (${case}): status ${status}, '${text}', left '${after}'")
  endif()
endforeach()

# In a folder with the sticky bit (as /tmp), a frame of an earlier run that is another user's
# cannot be removed: the run is refused before it starts (status 2), naming it, and the folder
# stays as it was. Tried where the test can run quindral as another user (as root, with setpriv).
find_program(SETPRIV setpriv)
execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
if(SETPRIV AND user STREQUAL "0")
  file(REMOVE_RECURSE ${WORK}/sticky ${WORK}/stickynand)
  file(MAKE_DIRECTORY ${WORK}/sticky ${WORK}/stickynand)
  foreach(name frame-00002.png frame-00050.png)
    configure_file(${oldframe} ${WORK}/sticky/${name} COPYONLY)
  endforeach()
  execute_process(COMMAND chmod 1777 ${WORK}/sticky ${WORK}/stickynand)
  execute_process(COMMAND chown 65534 ${WORK}/sticky/frame-00002.png)
  digests(${WORK}/sticky before)
  execute_process(COMMAND ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups ${QUINDRAL} --disc ${SAMPLES}/disc
                          --nand ${WORK}/stickynand --events ${SAMPLES}/events.txt --frames 10 --dump ${WORK}/sticky
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE text)
  digests(${WORK}/sticky after)
  if(NOT status EQUAL 2 OR NOT after STREQUAL before OR
     NOT text MATCHES "^quindral: cannot remove '[^']*/sticky/frame-00050.png', a frame of an earlier run \\(Operation not permitted\\)")
    message(FATAL_ERROR "another user's earlier frame in a sticky folder: status ${status}, '${text}', left '${after}'")
  endif()
endif()

# A run refused from inside, after the splash has shown frames, leaves the earlier frames and adds
# none (nor a frame folder it made): the boot script refuses the start (the internal-memory folder in the disc is a file), the
# boot script does not compile, the file argument's script does not compile.
file(COPY ${SAMPLES}/disc/ DESTINATION ${WORK}/nanddisc)
file(REMOVE_RECURSE ${WORK}/nanddisc/nand)
file(WRITE ${WORK}/nanddisc/nand "a file, not a folder")
file(WRITE ${WORK}/badboot/init.vek "class badboot\nlabel main\n  x = = 1\n  return 1\n")
file(WRITE ${WORK}/badfile/init.vek "class badfile\nlabel main\n  return 1\n")
file(WRITE ${WORK}/badfile/bad.vek "class bad\nlabel main\n  x = = 1\n  return 1\n")
foreach(case "--disc;${WORK}/nanddisc|the boot script refused the start: the internal-memory folder"
             "--disc;${WORK}/badboot;--nand;${WORK}/nand|boot script 'init.vek' does not compile"
             "--disc;${WORK}/badfile;--nand;${WORK}/nand;bad.vek|script 'bad.vek' does not compile")
  string(REPLACE "|" ";" parts "${case}")
  list(POP_BACK parts message)
  file(REMOVE_RECURSE ${WORK}/kept)
  foreach(name frame-00002.png frame-00050.png)
    configure_file(${oldframe} ${WORK}/kept/${name} COPYONLY)
  endforeach()
  file(WRITE ${WORK}/kept/notes.txt "the user's notes")
  digests(${WORK}/kept before)
  execute_process(COMMAND ${QUINDRAL} ${parts} --events ${SAMPLES}/events.txt --dump ${WORK}/kept
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE text)
  digests(${WORK}/kept after)
  if(NOT status EQUAL 1 OR NOT after STREQUAL before OR NOT text MATCHES "^quindral: ${message}")
    message(FATAL_ERROR "refused from inside (${message}): status ${status}, '${text}', left '${after}'")
  endif()
  # A frame folder the refused run made goes too.
  file(REMOVE_RECURSE ${WORK}/new)
  execute_process(COMMAND ${QUINDRAL} ${parts} --events ${SAMPLES}/events.txt --dump ${WORK}/new
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 1 OR EXISTS ${WORK}/new)
    message(FATAL_ERROR "refused from inside (${message}): status ${status}, its new frame folder left")
  endif()
endforeach()
