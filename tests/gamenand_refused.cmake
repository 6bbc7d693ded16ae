# gamenand replaces its internal-memory folder (OUT) whole, so it refuses, before it makes or
# removes anything, what would make it remove what is not its own: a disc folder without the
# game, an OUT that is the disc folder (under any spelling, through a link), lies in it or holds
# it, an OUT that holds files of the user's (anything an internal memory does not hold), and an
# OUT that is a file. Each refused case ends with its status and first line and leaves
# every file of the work folder as it was. A run that fails halfway (a disc whose walkthrough lacks
# a file, an internal memory cut by a file-size limit) leaves OUT as it was too, and names each
# missing file once; a run that succeeds puts the new internal memory (the build's bytes) in
# OUT's place, an old internal memory's files gone. No run leaves a folder of its own behind.
#   cmake -DGAMENAND=... -DLIMITED=... -DDISC=... -DBUILT=... -DWORK=... -P gamenand_refused.cmake
include(${CMAKE_CURRENT_LIST_DIR}/digests.cmake)
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty ${WORK}/out/sub)
file(COPY ${DISC}/ DESTINATION ${WORK}/disc)
file(WRITE ${WORK}/out/sub/file.txt "the user's own")
file(CREATE_LINK disc ${WORK}/link SYMBOLIC)

# refused(name status first-line-regex disc out [command prefix...])
function(refused name status first disc out)
  digests(${WORK} before)
  execute_process(COMMAND ${ARGN} ${GAMENAND} ${disc} ${out} RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_QUIET)
  digests(${WORK} after)
  string(FIND "${err}\n" "\n" end)
  string(SUBSTRING "${err}" 0 ${end} line)
  if(NOT result STREQUAL status OR NOT line MATCHES "${first}")
    message(SEND_ERROR "${name}: status ${result} (expected ${status}), first line '${line}' (expected '${first}')")
  endif()
  if(NOT before STREQUAL after)
    string(REPLACE ";" "\n" before "${before}")
    string(REPLACE ";" "\n" after "${after}")
    message(SEND_ERROR "${name}: the work folder changed:\nbefore\n${before}\nafter\n${after}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

set(same "^gamenand: the internal memory folder \".*\" is the disc folder, lies in it or holds it")
refused(no-game 2 "^gamenand: the disc folder \".*/empty\" holds no game" ${WORK}/empty ${WORK}/out)
refused(same-folder 2 "${same}" ${WORK}/disc ${WORK}/disc)
refused(same-other-spelling 2 "${same}" ${WORK}/disc ${WORK}/out/../disc/./)
refused(same-through-a-link 2 "${same}" ${WORK}/link ${WORK}/disc)
refused(out-inside-the-disc 2 "${same}" ${WORK}/disc ${WORK}/link/nand)
refused(disc-inside-out 2 "${same}" ${WORK}/disc ${WORK})
refused(out-a-file 1 "^gamenand: cannot write into \".*/file.txt\": it is not a folder" ${WORK}/disc
        ${WORK}/out/sub/file.txt)
refused(out-the-users-files 2 "^gamenand: the internal memory folder \".*/out\" holds \"sub\", which is no internal memory's"
        ${WORK}/disc ${WORK}/out)
file(COPY ${BUILT}/ DESTINATION ${WORK}/nand-and-more)
file(WRITE ${WORK}/nand-and-more/tmp/notes.txt "the user's notes")
refused(out-an-internal-memory-and-more 2 "^gamenand: the internal memory folder \".*\" holds \"tmp/notes.txt\""
        ${WORK}/disc ${WORK}/nand-and-more)
# From here on OUT is an old internal memory: the build's, with an older save and one being made.
file(REMOVE_RECURSE ${WORK}/out ${WORK}/nand-and-more)
file(COPY ${BUILT}/ DESTINATION ${WORK}/out)
file(WRITE ${WORK}/out/OLDER.sav "SAVE of an older run")
file(WRITE ${WORK}/out/tmp/MADE.sav "")

# Halfway failures: the save cut by a file-size limit, and a walkthrough file missing, which the
# game reports at every save of the career.
refused(internal-memory-cut 1 "" ${WORK}/disc ${WORK}/out ${LIMITED} 4096 -)
if(NOT err MATCHES "gamenand: the internal memory cannot be written: the game shows the console's fatal error screen: cannot write '[^']*/QURN.sav' \\(File too large\\)\n$")
  message(SEND_ERROR "internal-memory-cut: the file and the reason not given: ${err}")
endif()
file(COPY ${DISC}/ DESTINATION ${WORK}/broken)
file(REMOVE ${WORK}/broken/config/Walkthrough/Walktroughfinal.cfg)
refused(walkthrough-missing 1 "" ${WORK}/broken ${WORK}/out)
if(NOT err MATCHES "gamenand: the game showed a developer message: File '[^']*Walktroughfinal.cfg' not found.\n$")
  message(SEND_ERROR "walkthrough-missing: no reason given: ${err}")
endif()
string(REGEX MATCHALL "[^\n]*not found[^\n]*\n" missing "${err}")
list(LENGTH missing count)
if(NOT count EQUAL 2)
  message(SEND_ERROR "walkthrough-missing: the missing file named ${count} times, not once (and once as the reason)")
endif()

# A run that succeeds: OUT holds what the build made, and nothing of the old OUT.
execute_process(COMMAND ${GAMENAND} ${WORK}/disc ${WORK}/out RESULT_VARIABLE result ERROR_VARIABLE err)
file(GLOB_RECURSE made RELATIVE ${WORK}/out ${WORK}/out/*)
file(GLOB_RECURSE built RELATIVE ${BUILT} ${BUILT}/*)
if(NOT result EQUAL 0 OR NOT made STREQUAL built)
  message(SEND_ERROR "a run into an old folder: status ${result} (${err}), files ${made}, not ${built}")
endif()
file(GLOB left RELATIVE ${WORK} ${WORK}/*.tmp)
if(left)
  message(SEND_ERROR "folders left behind: ${left}")
endif()
