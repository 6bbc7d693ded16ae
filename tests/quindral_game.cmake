# quindral --game on discs without the game's data: the start-up screens, skipped by A, lead to
# the game state the developer configuration names (the main menu without it); a state whose
# mini-game is not built ends the game loop with a line that names it and a run of status 0.
# The citation page, which is built, runs until the events end. A run whose events end, or
# whose frame limit comes, during the start-up screens ends there with status 0.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty)
file(WRITE ${WORK}/forced/config/Tanzelle.cfg "\"ForceGameState\", \"15\", \"\"\n")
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

# case(name [CUT] DISC folder LINE regex|NONE ARGS arguments...)
# A run that the shell cuts during the game (CUT: its events end, its frame limit comes) leaves
# the game's objects where they were, as the console's power switch would: the leak check of a
# sanitized build is off for it. A game that ends its loop itself leaves nothing behind.
function(case name)
  cmake_parse_arguments(case "CUT" "DISC;LINE" "ARGS" ${ARGN})
  set(env "")
  if(case_CUT)
    set(env ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0)
  endif()
  execute_process(COMMAND ${env} ${QUINDRAL} --game --disc ${WORK}/${case_DISC} --nand ${WORK}/nand ${case_ARGS}
                  TIMEOUT 120 RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${name}: status '${status}', not 0: ${err}")
  elseif(case_LINE STREQUAL "NONE" AND err MATCHES "game state")
    message(SEND_ERROR "${name}: the game loop started: ${err}")
  elseif(NOT case_LINE STREQUAL "NONE" AND NOT err MATCHES "(^|\n)${case_LINE}\n")
    message(SEND_ERROR "${name}: no line '${case_LINE}' in: ${err}")
  endif()
endfunction()

case(main-menu DISC empty LINE "game state 0 \\(main menu\\): its mini-game is not built" ARGS --events ${WORK}/skip.txt)
case(forced-world-map DISC forced LINE "game state 15 \\(world map\\): its mini-game is not built"
     ARGS --events ${WORK}/skip.txt --language 2)
# The citation page, forced again at every switch, runs until the events end.
case(citation CUT DISC citation LINE NONE ARGS --events ${WORK}/skip.txt)
# The sample disc's strap, logos and citation page (its configuration forces the page).
case(sample-disc CUT DISC sample LINE NONE ARGS --events ${WORK}/skip.txt)
case(events-end-first CUT DISC empty LINE NONE ARGS --events ${WORK}/short.txt)
case(frames-end-first CUT DISC empty LINE NONE ARGS --frames 50)
