# quindral --game on discs without the game's data: the start-up screens, skipped by A, lead to
# the game state the developer configuration names (the main menu without it), whose mini-game
# names each file it misses, once, and runs until the events end or the frame limit comes; the
# run then fails (status 1) with a line that says the game missed files. A run on a whole disc
# whose events end, or whose frame limit comes, during the start-up screens ends there with
# status 0. A game state without a mini-game, an internal memory that cannot serve the save
# banner's check at the game's start and a save that cannot be written end a headless run with a
# status that fails and a line that says why; a folder that holds no game at all is refused before
# the game starts.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty)
file(WRITE ${WORK}/nodata/config/LocalizationInfo.cfg "\"isTitleLocalized_en\", \"0\", \"\"\n")
# The game's sample disc, copied: a run writes its texture cache into the disc folder.
file(COPY ${GAMEDISC}/ DESTINATION ${WORK}/sample)
file(WRITE ${WORK}/citation/config/Tanzelle.cfg "\"ForceGameState\", \"18\", \"\"\n")
set(skip "")
foreach(frame 100 200 300 400)
  math(EXPR up "${frame} + 10")
  string(APPEND skip "${frame} remote0 press a\n${up} remote0 release a\n")
endforeach()
file(WRITE ${WORK}/skip.txt "${skip}1000 end\n")
file(WRITE ${WORK}/short.txt "100 remote0 press a\n110 remote0 release a\n120 end\n")

# case(name DISC folder LINE regex|NONE [STATUS s] [NAND folder] [BEFORE command...] ARGS arguments...)
# Whatever ends the run (its events, its frame limit, the console's fatal screen, the game's own
# end), the game leaves nothing behind: a sanitized build checks for leaks, whose report is looked
# for too, as a run that fails ends with the status of a leak.
function(case name)
  cmake_parse_arguments(case "" "DISC;LINE;STATUS;NAND" "ARGS;BEFORE" ${ARGN})
  if(NOT case_STATUS)
    set(case_STATUS 0)
  endif()
  if(NOT case_NAND)
    set(case_NAND ${WORK}/nand)
  endif()
  execute_process(COMMAND ${case_BEFORE} ${QUINDRAL} --game --disc ${WORK}/${case_DISC} --nand ${case_NAND} ${case_ARGS}
                  TIMEOUT 120 RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL case_STATUS)
    message(SEND_ERROR "${name}: status '${status}', not ${case_STATUS}: ${err}")
  elseif(err MATCHES "Sanitizer")
    message(SEND_ERROR "${name}: the sanitizers report a fault (a failed run's status hides it): ${err}")
  elseif(out MATCHES "not found")
    message(SEND_ERROR "${name}: a missing file on the standard output: ${out}")
  elseif(case_LINE STREQUAL "NONE" AND err MATCHES "game state")
    message(SEND_ERROR "${name}: the game loop started: ${err}")
  elseif(NOT case_LINE STREQUAL "NONE" AND NOT err MATCHES "(^|\n)${case_LINE}\n")
    message(SEND_ERROR "${name}: no line '${case_LINE}' in: ${err}")
  endif()
  set(case_err "${err}" PARENT_SCOPE)
endfunction()

set(missed "quindral: the game missed [0-9]+ files? \\(named above\\)")

# The main menu (no state forced) runs until the events end.
case(main-menu DISC nodata STATUS 1 LINE "${missed}" ARGS --events ${WORK}/skip.txt)
# Every screen of the game, forced on a disc without its data, says what it misses and runs.
foreach(screen "1;DanceSessions/Training/Training" "13;MiniGames/Exam" "14;MiniGames/Exam" "15;WorldMap/Config"
               "16;Home/Config" "17;Vorlane/Config" "20;Credits/Config")
  list(GET screen 0 state)
  list(GET screen 1 config)
  file(WRITE ${WORK}/forced${state}/config/Tanzelle.cfg "\"ForceGameState\", \"${state}\", \"\"\n")
  case(forced-${state} DISC forced${state} STATUS 1 LINE "File '[^']*/config/${config}.cfg' not found\\."
       ARGS --events ${WORK}/skip.txt --frames 450 --language 2)
endforeach()
# The citation page, forced again at every switch, runs until the events end.
case(citation DISC citation STATUS 1 LINE "${missed}" ARGS --events ${WORK}/skip.txt)
if(case_err MATCHES "game state")
  message(SEND_ERROR "citation: the game loop ended: ${case_err}")
endif()
# The sample disc's strap, logos, title page and main menu (its configuration forces no state).
case(sample-disc DISC sample LINE NONE ARGS --events ${WORK}/skip.txt)
if(case_err MATCHES "not found")
  message(SEND_ERROR "sample-disc: a file missed: ${case_err}")
endif()
case(events-end-first DISC sample LINE NONE ARGS --events ${WORK}/short.txt)
case(frames-end-first DISC sample LINE NONE ARGS --frames 50)

# A game state forced without a mini-game ends the game loop at once: the game cannot go on, and
# the run fails after the game's line.
file(COPY ${GAMEDISC}/ DESTINATION ${WORK}/nostate)
file(WRITE ${WORK}/nostate/config/Tanzelle.cfg "\"ForceGameState\", \"19\", \"\"\n")
case(no-mini-game DISC nostate STATUS 1 LINE "game state 19: it has no mini-game" ARGS --events ${WORK}/skip.txt)
if(NOT case_err MATCHES "\nquindral: the game ended at a game state without a mini-game")
  message(SEND_ERROR "no-mini-game: the run does not say why it failed: ${case_err}")
endif()

# The sample disc without some of its files: the screens show what they can until the events
# end, each file missed is named once on the error output, and the run fails. The name page's
# keyboard is reached with the sample run's input up to it. NAND gives the internal memory.
set(toname "")
file(STRINGS ${SAMPLES}/game/events.txt lines REGEX "^[0-9]+ remote0 ")
foreach(line ${lines})
  string(REGEX MATCH "^[0-9]+" retrace "${line}")
  if(retrace LESS 740)
    string(APPEND toname "${line}\n")
  endif()
endforeach()
file(WRITE ${WORK}/toname.txt "${toname}900 end\n")
function(missing name events)
  cmake_parse_arguments(missing "" "NAND" "" ${ARGN})
  set(files ${missing_UNPARSED_ARGUMENTS})
  if(NOT missing_NAND)
    set(missing_NAND ${WORK}/nand)
  endif()
  file(COPY ${GAMEDISC}/ DESTINATION ${WORK}/${name})
  list(TRANSFORM files PREPEND ${WORK}/${name}/)
  file(REMOVE ${files})
  case(${name} DISC ${name} NAND ${missing_NAND} STATUS 1 LINE "${missed}" ARGS --events ${events})
  foreach(path ${files})
    string(REGEX MATCHALL "File '${path}' not found\\.\n" said "${case_err}")
    list(LENGTH said times)
    if(NOT times EQUAL 1)
      message(SEND_ERROR "${name}: '${path}' named ${times} times, not once: ${case_err}")
    endif()
  endforeach()
endfunction()
missing(no-menu-config ${WORK}/skip.txt config/Menu/Config.cfg)
missing(no-keyboard ${WORK}/toname.txt config/keyboard/keyboard_FR.cfg)
missing(no-level-music-strap ${WORK}/skip.txt levels/citation_wii.wld sounds_wii/music_menu.snd bitmaps/strapa_en.pkd)
# The title picture's only form on the disc is its texture file.
missing(no-title-picture ${WORK}/skip.txt textures/TitleScreen.txc)
# Without the save banner's picture the banner the internal memory holds is kept as it is, not
# made again without its picture.
file(COPY ${GAMENAND}/ DESTINATION ${WORK}/banner-nand)
missing(no-banner-picture ${WORK}/skip.txt NAND ${WORK}/banner-nand wii/savebanner.raw)
file(SHA256 ${GAMENAND}/banner.bin stored)
file(SHA256 ${WORK}/banner-nand/banner.bin kept)
if(NOT kept STREQUAL stored)
  message(SEND_ERROR "no-banner-picture: the stored banner was rewritten")
endif()
# A banner picture shorter than the banner's is said short once, with the disc folder, and fails
# the run as a missing one does; the stored banner stays as it is.
file(COPY ${GAMEDISC}/ DESTINATION ${WORK}/short-banner)
file(WRITE ${WORK}/short-banner/wii/savebanner.raw "not a whole picture")
file(COPY ${GAMENAND}/ DESTINATION ${WORK}/short-banner-nand)
case(short-banner-picture DISC short-banner NAND ${WORK}/short-banner-nand STATUS 1 LINE "${missed}"
     ARGS --events ${WORK}/skip.txt)
string(REGEX MATCHALL "save banner error: '[^']*/short-banner/wii/savebanner.raw' is too short!\n" said "${case_err}")
list(LENGTH said times)
file(SHA256 ${WORK}/short-banner-nand/banner.bin kept)
if(NOT times EQUAL 1 OR NOT kept STREQUAL stored)
  message(SEND_ERROR "short-banner-picture: said ${times} times, or the stored banner rewritten: ${case_err}")
endif()

# A folder without the game's start-up files (a slip such as samples/game for
# build/samples/game) is refused before the first frame, with the line that names the folder and
# status 2: no frame, hash list, sound mix or internal-memory folder is written, not even by a run
# long enough for the game to save (2,000 frames), whether the folder is given with --disc or the
# run starts in it (whose nand/ is then the internal memory).
set(nothing ${WORK}/no-game-frames ${WORK}/no-game.sha256 ${WORK}/no-game.wav ${WORK}/no-game-nand)
case(no-game DISC empty NAND ${WORK}/no-game-nand STATUS 2
     LINE "quindral: the disc folder '[^']*/empty' holds no game \\(neither config/LocalizationInfo.cfg nor config/Tanzelle.cfg\\)"
     ARGS --frames 2000 --dump ${WORK}/no-game-frames --hash ${WORK}/no-game.sha256 --wav ${WORK}/no-game.wav)
file(GLOB_RECURSE left LIST_DIRECTORIES true ${WORK}/empty/*)
foreach(path ${nothing})
  if(EXISTS ${path})
    list(APPEND left ${path})
  endif()
endforeach()
if(left)
  message(SEND_ERROR "no-game: the refused run wrote '${left}'")
endif()
file(MAKE_DIRECTORY ${WORK}/refused)
execute_process(COMMAND ${QUINDRAL} --game --frames 2000 --dump frames --hash frames.sha256
                WORKING_DIRECTORY ${WORK}/refused TIMEOUT 120 RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${WORK}/refused ${WORK}/refused/*)
if(NOT status EQUAL 2 OR left OR NOT err MATCHES "^quindral: the disc folder '\\.' holds no game")
  message(SEND_ERROR "no-game: the refused run on the default disc ended with '${status}' and left '${left}': ${err}")
endif()

# A game saves in its internal memory: an internal-memory folder that is a file, or that cannot be
# made (in a file, or where nothing can be made, as in /proc), is refused with status 2 before the
# first frame, not at the game's first save; no frame is written.
file(COPY ${LESSONDISC}/ DESTINATION ${WORK}/lesson)
file(WRITE ${WORK}/nandfile "a file, not a folder")
case(nand-is-a-file DISC lesson NAND ${WORK}/nandfile STATUS 2
     LINE "quindral: the internal-memory folder '[^']*/nandfile' is not a folder: the run's saves would fail"
     ARGS --events ${WORK}/skip.txt --dump ${WORK}/nand-frames --dump-every 100)
if(EXISTS ${WORK}/nand-frames)
  message(SEND_ERROR "nand-is-a-file: the refused run wrote frames")
endif()
case(nand-cannot-be-made DISC lesson NAND ${WORK}/nandfile/nand STATUS 2
     LINE "quindral: the internal-memory folder '[^']*/nandfile/nand' cannot be made: the run's saves would fail"
     ARGS --events ${WORK}/skip.txt)
if(EXISTS /proc/self)
  case(nand-in-proc DISC lesson NAND /proc/zt-nand STATUS 2
       LINE "quindral: the internal-memory folder '/proc/zt-nand' cannot be made: the run's saves would fail"
       ARGS --events ${WORK}/skip.txt)
endif()

# A save that the internal memory cannot write (a file-size limit, as a full disc meets it) shows
# the console's fatal error screen: the run stops at its first frame with status 75, naming the
# file and the reason, and the old save and banner stay as they were.
file(COPY ${GAMENAND}/ DESTINATION ${WORK}/cut-nand)
case(nand-cut DISC lesson NAND ${WORK}/cut-nand STATUS 75 BEFORE ${LIMITED} 4096 -
     LINE "quindral: the console shows a fatal error screen: the internal memory in '[^']*/cut-nand' cannot be read or written: cannot write '[^']*/cut-nand/QURN.sav' \\(File too large\\)"
     ARGS --events ${SAMPLES}/lesson/events.txt)
foreach(file QURN.sav banner.bin)
  file(SHA256 ${GAMENAND}/${file} stored)
  file(SHA256 ${WORK}/cut-nand/${file} kept)
  if(NOT kept STREQUAL stored)
    message(SEND_ERROR "nand-cut: the old ${file} was changed")
  endif()
endforeach()

# A save file whose name a folder has taken (empty, or holding the user's files) is no save that
# is missing: the internal memory fails as on a full disc, the run stops with status 75 naming
# the file and the reason, and the folder stays with what it holds.
foreach(holds empty mine)
  file(REMOVE_RECURSE ${WORK}/folder-nand)
  file(COPY ${GAMENAND}/ DESTINATION ${WORK}/folder-nand)
  file(REMOVE ${WORK}/folder-nand/QURN.sav)
  file(MAKE_DIRECTORY ${WORK}/folder-nand/QURN.sav)
  if(holds STREQUAL "mine")
    file(WRITE ${WORK}/folder-nand/QURN.sav/mine.txt "the user's own file")
  endif()
  case(nand-save-is-a-folder-${holds} DISC lesson NAND ${WORK}/folder-nand STATUS 75
       LINE "quindral: the console shows a fatal error screen: the internal memory in '[^']*/folder-nand' cannot be read or written: cannot [a-z]+ '[^']*/folder-nand/QURN.sav' \\(Is a directory\\)"
       ARGS --events ${SAMPLES}/lesson/events.txt)
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${WORK}/folder-nand/QURN.sav ${WORK}/folder-nand/QURN.sav/*)
  if(NOT IS_DIRECTORY ${WORK}/folder-nand/QURN.sav OR (holds STREQUAL "mine" AND NOT left STREQUAL "mine.txt"))
    message(SEND_ERROR "nand-save-is-a-folder-${holds}: the folder was not kept as it was: '${left}'")
  endif()
endforeach()

# The console's ways out end a run inside the game as its events do: switched off during the
# lesson, the run says so and ends with the status of the power button.
file(WRITE ${WORK}/power.txt "${skip}700 console power\n1000 end\n")
case(power-off DISC lesson STATUS 72 LINE "quindral: the console is switched off \\(the power button\\)"
     ARGS --events ${WORK}/power.txt)
