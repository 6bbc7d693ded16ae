# The engine shell given bad inputs, one case a line: its arguments, the status it must end
# with and the first line it must print on its error output. No case may end on a signal or
# run past its limit, and none that fails may end with status 0. The discs the cases need are
# written here into the work folder; the signal cases and compil's end on a signal close it.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty)

# A disc whose boot script is the given text.
function(disc name text)
  file(WRITE ${WORK}/${name}/init.vek "class ${name}\n${text}")
endfunction()
disc(loopstartup "dim i,int\nlabel startup\n  while(1,==,1)\n    i = i + 1\n  wend\n  return 0\nlabel main\n  return 1\n")
disc(loopmain "dim i,int\nlabel main\n  while(1,==,1)\n    i = i + 1\n  wend\n  return 1\n")
disc(badboot "label main\n  x = = 1\n  return 1\n")
disc(refusing "label main\n  return 0\n")
disc(nomemory "dim p,void\nlabel main\n  p = zt_mem_alloc(2000000000)\n  return 1\n")
disc(assertion "label main\n  zt_quindral_installeng3d(0)\n  zt_quindral_installeng3d(0)\n  return 1\n")
disc(consoleassertion "conststring t,\"checked\"\nconststring after,\"after the assertion\"\nlabel main\n  zt_sys_assert(t)\n  zt_driver_printconsol(after)\n  return 1\n")
disc(request "conststring t,\"Waiting\"\nlabel main\n  zt_winbox_printconsol(t)\n  zt_winbox_request(t, -1, -1)\n  return 1\n")
disc(datamanager "label main\n  zt_driver_extrun(76)\n  return 1\n")
disc(printing "conststring t,\"Boot script ran\"\nlabel main\n  zt_driver_printconsol(t)\n  return 1\n")
file(WRITE ${WORK}/printing/bad.vek "class bad\nlabel main\n  x = = 1\n  return 1\n")
file(WRITE ${WORK}/printing/picture.txt "not on the disc's top")
file(WRITE ${WORK}/nandfile "a file, not a folder")
file(MAKE_DIRECTORY ${WORK}/frames/frame-00002.png)
file(WRITE ${WORK}/events/after-splash.txt "200 end\n")
# Input that lasts more than 200 days of console time: a fatal report that waited for a click
# until its end would hold the run for half an hour.
file(WRITE ${WORK}/events/long.txt "1000000000 end\n")
file(WRITE ${WORK}/events/reset.txt "100 console reset\n300 end\n")
file(WRITE ${WORK}/events/power.txt "100 console power\n300 end\n")
file(WRITE ${WORK}/events/reset-last.txt "100 console reset\n")
file(WRITE ${WORK}/events/power-last.txt "100 console power\n")
file(WRITE ${WORK}/events/menu.txt "100 remote0 press home\n101 remote0 release home\n110 home select 1\n300 end\n")
file(WRITE ${WORK}/events/comments.txt "# no input at all\n\n")
file(WRITE ${WORK}/events/bad.txt "10 remote0 press x\n")
# Lines ended by CR alone are lines, not one comment line.
file(WRITE ${WORK}/events/reset-cr.txt "# a reset\r100 console reset\r300 end\r")
file(WRITE ${WORK}/events/bad-cr.txt "# a bad button\r10 remote0 press x\r")
file(WRITE ${WORK}/events/badmotion.txt "10 remote0 motion circle\n20 remote0 motion twirl\n")

set(disc --disc ${SAMPLES}/disc --nand ${WORK}/nand)
# An older hash list and sound mix, which a run that fails leaves as they were and a run that
# ends as planned (its events, the console's ways out) replaces.
set(older --hash ${WORK}/older.sha256 --wav ${WORK}/older.wav)
function(older)
  file(WRITE ${WORK}/older.sha256 "an older list")
  file(WRITE ${WORK}/older.wav "an older mix")
endfunction()
# olderkept(name yes|no): whether the run left them as they were.
function(olderkept name kept)
  file(READ ${WORK}/older.sha256 list)
  file(READ ${WORK}/older.wav mix LIMIT 12)
  set(left NO)
  if(list STREQUAL "an older list" AND mix STREQUAL "an older mix")
    set(left YES)
  endif()
  if(NOT left STREQUAL kept OR (NOT kept AND (NOT list MATCHES "  frame-[0-9]+.png\n$" OR NOT mix MATCHES "^RIFF")))
    message(SEND_ERROR "${name}: the older hash list and mix kept: ${left}, expected ${kept} ('${list}')")
  endif()
  file(GLOB left ${WORK}/older*.tmp)
  if(left)
    message(SEND_ERROR "${name}: temporaries left: ${left}")
  endif()
endfunction()
set(events --events ${SAMPLES}/events.txt)
set(nowindow env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)

# run(name STATUS s FIRST regex [STDOUT regex] [STDERR regex] [REFUSE regex] [DIR folder]
#     [LIMIT seconds] ARGS arguments... [BEFORE command...])
function(run name)
  cmake_parse_arguments(case "" "STATUS;FIRST;STDOUT;STDERR;REFUSE;DIR;LIMIT" "ARGS;BEFORE" ${ARGN})
  if(NOT case_DIR)
    set(case_DIR ${WORK})
  endif()
  if(NOT case_LIMIT)
    set(case_LIMIT 120)
  endif()
  execute_process(COMMAND ${case_BEFORE} ${QUINDRAL} ${case_ARGS} WORKING_DIRECTORY ${case_DIR} TIMEOUT ${case_LIMIT}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${err}\n" "\n" end)
  string(SUBSTRING "${err}" 0 ${end} first)
  if(NOT status MATCHES "^[0-9]+$")
    message(SEND_ERROR "${name}: no status but '${status}' (limit ${case_LIMIT} s): ${err}")
  elseif(NOT status EQUAL case_STATUS)
    message(SEND_ERROR "${name}: status ${status}, not ${case_STATUS}: ${err}")
  elseif(NOT first MATCHES "${case_FIRST}")
    message(SEND_ERROR "${name}: first error line '${first}', not '${case_FIRST}'")
  elseif(case_STDOUT AND NOT out MATCHES "${case_STDOUT}")
    message(SEND_ERROR "${name}: output without '${case_STDOUT}': ${out}")
  elseif(case_STDERR AND NOT err MATCHES "${case_STDERR}")
    message(SEND_ERROR "${name}: error output without '${case_STDERR}': ${err}")
  elseif(case_REFUSE AND out MATCHES "${case_REFUSE}")
    message(SEND_ERROR "${name}: output with '${case_REFUSE}'")
  endif()
endfunction()

# Options and arguments.
run(version STATUS 0 FIRST "^$" STDOUT "^Quindral Zt v[0-9.]+ \\(" ARGS --version)
run(version-with-a-word STATUS 2 FIRST "^quindral: --version takes no other option or file$" STDOUT "^$"
    ARGS --version extra)
run(help STATUS 0 FIRST "^$" STDOUT "remote0.*Exit status:.*  70 .*  75 " ARGS --help)
run(unknown-option STATUS 2 FIRST "^quindral: unknown option --bogus$" ARGS ${disc} --bogus)
# An empty value is refused as a bad one (an empty argument cannot pass through a CMake list: the
# shell adds it).
foreach(option --disc --nand --events --dump --hash --wav --frames --dump-every --language)
  run(empty${option} STATUS 2 FIRST "^quindral: option ${option} needs a value, not an empty one$"
      ARGS ${disc} BEFORE sh -c "exec \"$0\" \"$@\" ${option} ''")
endforeach()
run(no-frames-count STATUS 2 FIRST "^quindral: --frames needs a positive number$" ARGS ${disc} --frames 0)
run(missing-disc STATUS 2 FIRST "^quindral: the disc folder '.*/missing' does not exist$" ARGS --disc ${WORK}/missing)
run(no-boot-script STATUS 2 FIRST "^quindral: no boot script \\(init.vez, init.vex or init.vek\\) in the disc folder '.*/empty'$"
    ARGS --disc ${WORK}/empty)
run(no-boot-script-here STATUS 2 FIRST "^quindral: no boot script .* in the disc folder '.'$"
    STDOUT "^$" DIR ${WORK}/empty ARGS)
execute_process(COMMAND ${QUINDRAL} WORKING_DIRECTORY ${WORK}/empty ERROR_VARIABLE err)
if(NOT err MATCHES "--disc samples/disc" OR NOT err MATCHES "quindral --help")
  message(SEND_ERROR "no boot script: no way on in '${err}'")
endif()
run(two-files STATUS 2 FIRST "^quindral: only one file can be given, not both 'init.vek' and 'bad.vek'$"
    ARGS --disc ${WORK}/printing init.vek bad.vek)
run(file-not-on-disc STATUS 2 FIRST "^quindral: the file 'none.tga' is not in the disc folder '.*printing'$"
    ARGS --disc ${WORK}/printing none.tga)
run(file-outside-disc STATUS 2 FIRST "^quindral: the file '../nandfile' is not in the disc folder"
    ARGS --disc ${WORK}/printing ../nandfile)
run(events-missing STATUS 2 FIRST "^quindral: cannot read the event file '.*/missing.txt' \\(No such file or directory\\)$"
    ARGS ${disc} --events ${WORK}/missing.txt)
run(events-folder STATUS 2 FIRST "^quindral: cannot read the event file '.*/events' \\(Is a directory\\)$"
    ARGS ${disc} --events ${WORK}/events)
run(events-bad-line STATUS 2 FIRST "^quindral: the event file '.*/events/bad.txt', line 1: unknown button 'x'$"
    ARGS ${disc} --events ${WORK}/events/bad.txt)
run(events-bad-line-cr STATUS 2 FIRST "^quindral: the event file '.*/events/bad-cr.txt', line 2: unknown button 'x'$"
    ARGS ${disc} --events ${WORK}/events/bad-cr.txt)
run(events-bad-motion STATUS 2 FIRST "^quindral: the event file '.*/events/badmotion.txt', line 2: unknown motion 'twirl'$"
    ARGS ${disc} --events ${WORK}/events/badmotion.txt)
run(wav-missing-folder STATUS 2 FIRST "^quindral: cannot write the sound mix to '.*/missing/mix.wav' \\(No such file"
    ARGS ${disc} --wav ${WORK}/missing/mix.wav)
run(dump-folder-cannot-be-made STATUS 2 FIRST "^quindral: cannot make the frame folder '.*/nandfile/frames' \\(Not a directory\\)$"
    ARGS ${disc} ${events} --dump ${WORK}/nandfile/frames)
run(hash-to-a-folder STATUS 2 FIRST "^quindral: cannot write '.*/events' \\(Is a directory\\)$"
    ARGS ${disc} ${events} --dump ${WORK}/hashframes --hash ${WORK}/events)
# A hash list or a sound mix whose name is longer than its folder holds could never take it: it
# is refused before the run, not by the rename at its end.
string(REPEAT h 300 longname)
run(hash-name-too-long STATUS 2 FIRST "^quindral: cannot write '.*/h+' \\(File name too long\\)$"
    ARGS ${disc} ${events} --dump ${WORK}/longframes --hash ${WORK}/${longname})
run(wav-name-too-long STATUS 2 FIRST "^quindral: cannot write the sound mix to '.*/h+' \\(File name too long\\)$"
    ARGS ${disc} ${events} --wav ${WORK}/${longname})
if(EXISTS ${WORK}/longframes)
  message(SEND_ERROR "hash-name-too-long: the refused run made its frame folder")
endif()
# A frame folder that is a symbolic link naming nothing yet is written through: the run makes
# the folder it names and leaves the link.
file(CREATE_LINK linkedframes/made ${WORK}/framelink SYMBOLIC)
run(dump-through-a-link STATUS 0 FIRST "^$" ARGS ${disc} ${events} --dump ${WORK}/framelink --dump-every 1000)
file(GLOB linked ${WORK}/linkedframes/made/frame-*.png)
if(NOT IS_SYMLINK ${WORK}/framelink OR NOT linked)
  message(SEND_ERROR "dump-through-a-link: no frames in the folder the link names: '${linked}'")
endif()
run(language-past-the-settings STATUS 2 FIRST "^quindral: --language needs a number from 0 to 9$" ARGS ${disc} --language 10)
run(language-not-a-number STATUS 2 FIRST "^quindral: --language needs a number from 0 to 9$" ARGS ${disc} --language en)
run(game-with-a-file STATUS 2 FIRST "^quindral: --game takes no file, not 'init.vek'$"
    ARGS --disc ${WORK}/printing --game init.vek)
run(game-in-console-mode STATUS 2 FIRST "^quindral: --game cannot run as a text-console program \\(--console\\)$"
    ARGS --disc ${WORK}/empty --game --frames 10 --console)
run(game-without-an-end STATUS 2 FIRST "^quindral: --game needs an event file with events, --window or --frames"
    ARGS --disc ${WORK}/empty --game)
run(game-with-comments-only STATUS 2 FIRST "^quindral: --game needs an event file with events, --window or --frames"
    ARGS --disc ${WORK}/empty --game --events ${WORK}/events/comments.txt)
run(window-without-display STATUS 2 FIRST "^quindral: (cannot open the window: there is no display|this build has no window)"
    BEFORE ${nowindow} ARGS ${disc} ${events} --window)

# Scripts that fail, loop or wait.
run(boot-script-does-not-compile STATUS 1 FIRST "^quindral: boot script 'init.vek' does not compile$"
    STDOUT "^Error: .*Line:3" ARGS --disc ${WORK}/badboot --nand ${WORK}/nand ${events})
run(file-script-does-not-compile STATUS 1 FIRST "^quindral: script 'bad.vek' does not compile$"
    ARGS --disc ${WORK}/printing --nand ${WORK}/nand bad.vek)
run(loop-in-startup STATUS 75 FIRST "^quindral: the engine has shown no frame for ten seconds" LIMIT 30
    ARGS --disc ${WORK}/loopstartup --nand ${WORK}/nand ${events})
# The watchdog writes the last frame kept, as every end of a run does, and leaves the older hash
# list and mix as they were.
older()
run(loop-in-main STATUS 75 FIRST "^quindral: the engine has shown no frame for ten seconds" LIMIT 30
    ARGS --disc ${WORK}/loopmain --nand ${WORK}/nand ${events} --dump ${WORK}/loopframes --dump-every 1000 ${older})
olderkept(loop-in-main YES)
file(GLOB written ${WORK}/loopframes/*)
list(LENGTH written count)
if(NOT count EQUAL 2)
  message(SEND_ERROR "loop-in-main: the first and the last frame were not written: ${written}")
endif()
run(waits-for-a-click STATUS 75 FIRST "^quindral: the engine waits for input, and none can come" STDOUT "Waiting"
    ARGS --disc ${WORK}/request --nand ${WORK}/nand)
# An event file that ends while the boot script waits for a click ends the run as planned.
run(events-end-while-a-dialog-waits STATUS 0 FIRST "^$" STDOUT "Waiting"
    ARGS --disc ${WORK}/request --nand ${WORK}/nand --events ${WORK}/events/after-splash.txt)
# A fatal report's message box comes first; nobody sees a headless run's screen, so the run ends
# on the report at once, with or without input to come, its lines then on the error output.
set(nomemory --disc ${WORK}/nomemory --nand ${WORK}/nand)
set(assertion --disc ${WORK}/assertion --nand ${WORK}/nand)
set(aftersplash --events ${WORK}/events/after-splash.txt)
set(longinput --events ${WORK}/events/long.txt)
set(nomemoryreport "\nQuindral Zt memory manager error:\nNot enough memory, file:[^\n]*\nCrash address:[^\n]*\n"
    "Memory status:\nHeap: [^\n]*\nTotal: [^\n]*\nMax used: [^\n]*\nClick to quit program...\n"
    "quindral: the engine stopped on a fatal report \\(its lines are above\\)\n$")
string(JOIN "" nomemoryreport ${nomemoryreport})
set(assertionreport "\nAssertion error\n---------------\nMessage: Error, eng3d is allready installed!\n[^\n]*\n"
    "Click to continue or exit program...\nquindral: the engine stopped on a fatal report")
string(JOIN "" assertionreport ${assertionreport})
older()
run(not-enough-memory STATUS 70 FIRST "^Crash address:" STDOUT "Not enough memory" STDERR "${nomemoryreport}"
    ARGS ${nomemory} ${older})
olderkept(not-enough-memory YES)
run(not-enough-memory-events-end STATUS 70 FIRST "^Crash address:" STDOUT "Not enough memory" STDERR "${nomemoryreport}"
    ARGS ${nomemory} ${aftersplash})
run(not-enough-memory-input-to-come STATUS 70 FIRST "^Crash address:" STDERR "${nomemoryreport}"
    ARGS ${nomemory} ${longinput})
run(assertion STATUS 70 FIRST "^Assertion error: Message: Error, eng3d is allready installed!$" STDERR "${assertionreport}"
    ARGS ${assertion})
run(assertion-events-end STATUS 70 FIRST "^Assertion error: Message: Error, eng3d" STDERR "${assertionreport}"
    ARGS ${assertion} ${aftersplash})
run(assertion-input-to-come STATUS 70 FIRST "^Assertion error: Message: Error, eng3d" STDERR "${assertionreport}"
    ARGS ${assertion} ${longinput})
# In console mode a failed assertion is reported and the run goes on.
run(assertion-in-console-mode STATUS 0 FIRST "^Assertion error: Message: checked$"
    STDOUT "\nAssertion error\n---------------\nMessage: checked\n.*\nafter the assertion\n"
    ARGS --console --disc ${WORK}/consoleassertion --nand ${WORK}/nand init.vek)
# An event file without events runs the boot script to its end.
run(events-only-comments STATUS 0 FIRST "^$" STDOUT "Boot script ran"
    ARGS --disc ${WORK}/printing --nand ${WORK}/nand --events ${WORK}/events/comments.txt)

# Refused starts say why and leave no block of the engine behind.
run(main-refuses STATUS 1 FIRST "^quindral: the boot script refused the start: its main answered 0$"
    REFUSE "still allocated" ARGS --disc ${WORK}/refusing --nand ${WORK}/nand)
# An internal-memory folder named with --nand that cannot hold the saves is refused before the
# run (status 2); one that fails inside the run makes the boot script refuse the start.
run(nand-is-a-file STATUS 2 FIRST "^quindral: the internal-memory folder '.*/nandfile' is not a folder: the run's saves would fail$"
    ARGS --disc ${SAMPLES}/disc --nand ${WORK}/nandfile ${events})
run(nand-cannot-be-made STATUS 2 FIRST "^quindral: the internal-memory folder '.*/nandfile/nand' cannot be made: the run's saves would fail$"
    ARGS --disc ${SAMPLES}/disc --nand ${WORK}/nandfile/nand ${events})
# An internal-memory folder that is a symbolic link naming nothing yet is written through, as
# a file's link is: the boot script's record is made in the folder it names. A loop of links can
# hold nothing, and is refused before the run with the reason.
file(CREATE_LINK linkednand/made ${WORK}/nandlink SYMBOLIC)
run(nand-through-a-link STATUS 0 FIRST "^$" ARGS --disc ${SAMPLES}/disc --nand ${WORK}/nandlink ${events})
if(NOT IS_SYMLINK ${WORK}/nandlink OR NOT EXISTS ${WORK}/linkednand/made/bootreco.sav)
  message(SEND_ERROR "nand-through-a-link: no record in the folder the link names")
endif()
file(CREATE_LINK nandloop ${WORK}/nandloop SYMBOLIC)
run(nand-is-a-loop STATUS 2
    FIRST "^quindral: the internal-memory folder '.*/nandloop' cannot be reached \\(Too many levels of symbolic links\\): the run's saves would fail$"
    ARGS --disc ${SAMPLES}/disc --nand ${WORK}/nandloop ${events})
file(COPY ${SAMPLES}/disc/ DESTINATION ${WORK}/nanddisc)
file(REMOVE_RECURSE ${WORK}/nanddisc/nand)
file(WRITE ${WORK}/nanddisc/nand "a file, not a folder")
run(default-nand-is-a-file STATUS 1 FIRST "^quindral: the boot script refused the start: the internal-memory folder '.*/nanddisc/nand' is not a folder$"
    REFUSE "still allocated" ARGS --disc ${WORK}/nanddisc ${events})
# A save that fails inside the run (a file-size limit, as a full disc meets it) keeps the old
# record, of another size, whole and alone, and the refused start gives the file and the reason.
file(WRITE ${WORK}/cutnand/bootreco.sav "an older record")
run(nand-cut STATUS 1
    FIRST "^quindral: the boot script refused the start: its main answered 0, after the internal memory failed: cannot write '.*/cutnand/bootreco.sav' \\(File too large\\)$"
    BEFORE ${LIMITED} 0 - ARGS --disc ${SAMPLES}/disc --nand ${WORK}/cutnand ${events})
file(READ ${WORK}/cutnand/bootreco.sav kept)
file(GLOB_RECURSE left RELATIVE ${WORK}/cutnand ${WORK}/cutnand/*)
if(NOT kept STREQUAL "an older record" OR NOT left STREQUAL "bootreco.sav")
  message(SEND_ERROR "nand-cut: the old record became '${kept}', the folder holds '${left}'")
endif()

# A folder named as a frame in the frame folder is the user's: the run is refused before it starts.
older()
run(frame-named-folder STATUS 2
    FIRST "^quindral: the frame folder '.*/frames' holds 'frame-00002.png', which is no frame of an earlier run: "
    ARGS ${disc} ${events} --dump ${WORK}/frames ${older})
olderkept(frame-named-folder YES)
# Files that cannot be written stop the run at the first failure (here a file-size limit, as a
# full disc meets it).
older()
run(frame-cannot-be-written STATUS 1 FIRST "^quindral: cannot write '.*/cutframes/frame-00002.png' \\(File too large\\)$"
    BEFORE ${LIMITED} 1000 - ARGS ${disc} ${events} --dump ${WORK}/cutframes --hash ${WORK}/older.sha256)
olderkept(frame-cannot-be-written YES)
# So does a run that the console ends (71 to 74) when a file of it cannot be written.
if(EXISTS /dev/full)
  older()
  run(reset-wav-on-a-full-disc STATUS 1 FIRST "^quindral: the console restarts"
      STDERR "quindral: cannot write the sound mix to '/dev/full' \\(No space left on device\\)"
      ARGS ${disc} --events ${WORK}/events/reset.txt --wav /dev/full --hash ${WORK}/older.sha256)
  olderkept(reset-wav-on-a-full-disc YES)
endif()
if(EXISTS /dev/full)
  run(wav-on-a-full-disc STATUS 1 FIRST "^quindral: cannot write the sound mix to '/dev/full' \\(No space left on device\\)$"
      ARGS ${disc} ${events} --wav /dev/full)
endif()

# The console's ways out, each with its status and reason.
older()
run(reset STATUS 71 FIRST "^quindral: the console restarts" ARGS ${disc} --events ${WORK}/events/reset.txt ${older})
olderkept(reset NO)
run(reset-cr STATUS 71 FIRST "^quindral: the console restarts" ARGS ${disc} --events ${WORK}/events/reset-cr.txt)
run(power STATUS 72 FIRST "^quindral: the console is switched off" ARGS ${disc} --events ${WORK}/events/power.txt)
# A press on the event file's last line is the run's way out too: the run lasts until the
# console acts on it.
run(reset-on-the-last-line STATUS 71 FIRST "^quindral: the console restarts" ARGS ${disc} --events ${WORK}/events/reset-last.txt)
run(power-on-the-last-line STATUS 72 FIRST "^quindral: the console is switched off"
    ARGS ${disc} --events ${WORK}/events/power-last.txt)
run(system-menu STATUS 73 FIRST "^quindral: the console returns to the system menu" ARGS ${disc} --events ${WORK}/events/menu.txt)
run(data-management STATUS 74 FIRST "^quindral: the console opens its data management screen"
    ARGS --disc ${WORK}/datamanager --nand ${WORK}/nand)

# SIGINT, SIGTERM and SIGHUP end a run at once with 130, 143 and 129, its own status (not a death by the
# signal: the wait status is read raw), say so on the error output, and leave no half-written
# file: the old mix stays as it was, and no hash list is written. compil ends the same way.
file(WRITE ${WORK}/signal.pl [=[
my $signal = shift;
my $pid = fork // die;
if ($pid == 0) { $SIG{INT} = $SIG{TERM} = $SIG{HUP} = 'DEFAULT'; open STDOUT, '>', '/dev/null'; exec @ARGV; exit 127 }
sleep 2;
kill $signal, $pid;
waitpid $pid, 0;
print $?;
]=])
set(signal perl ${WORK}/signal.pl)
foreach(case "INT;130" "TERM;143" "HUP;129")
  list(GET case 0 name)
  list(GET case 1 expected)
  file(WRITE ${WORK}/mix.wav "old")
  math(EXPR raw "${expected} * 256")
  execute_process(COMMAND ${signal} ${name} ${QUINDRAL} --disc ${WORK}/loopmain --nand ${WORK}/nand --wav ${WORK}/mix.wav
                          --hash ${WORK}/frames.sha256
                  TIMEOUT 60 RESULT_VARIABLE status OUTPUT_VARIABLE waited ERROR_VARIABLE err)
  file(READ ${WORK}/mix.wav mix)
  file(GLOB parts ${WORK}/*.tmp)
  if(NOT waited STREQUAL raw OR NOT mix STREQUAL "old" OR parts OR EXISTS ${WORK}/frames.sha256)
    message(SEND_ERROR "SIG${name}: wait status '${waited}' (not ${raw}), mix '${mix}', left '${parts}'")
  endif()
  if(NOT err MATCHES "(^|\n)quindral: SIG${name} ended the run at once\n$")
    message(SEND_ERROR "SIG${name}: the run does not say how it ended: '${err}'")
  endif()
  file(WRITE ${WORK}/loop.vek "class loop\ndim i,int\nlabel main\n  while(1,==,1)\n    i = i + 1\n  wend\n")
  execute_process(COMMAND ${signal} ${name} ${COMPIL} loop.vek WORKING_DIRECTORY ${WORK} TIMEOUT 60
                  OUTPUT_VARIABLE waited ERROR_VARIABLE err)
  if(NOT waited STREQUAL raw OR NOT err MATCHES "(^|\n)compil: SIG${name} ended the run at once\n$")
    message(SEND_ERROR "compil, SIG${name}: wait status '${waited}' (not ${raw}), error output '${err}'")
  endif()
endforeach()
