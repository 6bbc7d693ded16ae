# gamenand puts its new internal memory in OUT's place in one step, so that OUT always names a
# whole folder: the old one or the new one (the build's bytes), and never one of each nor none.
# Three runs at once to one OUT, missing or old, all end well and leave one whole OUT and nothing
# beside it. A run ended by SIGTERM at moments of its work, or at its last rename (the exchange),
# leaves OUT whole and removes the folder it was making; one killed there by SIGKILL leaves OUT
# whole too (its folder beside OUT, which nothing can remove, is the only leftover allowed). A
# SIGTERM as the new folder is made waits until the folder is listed, and so removes it.
#   cmake -DGAMENAND=... -DDISC=... -DBUILT=... [-DSTRACE=<strace>] -DWORK=... -P gamenand_replace.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/digests.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

digests(${BUILT} built)

# An old internal memory in OUT: the built one with a save of an older run beside.
function(oldout)
  file(REMOVE_RECURSE ${WORK}/out)
  file(COPY ${BUILT}/ DESTINATION ${WORK}/out)
  file(WRITE ${WORK}/out/OLDER.sav "SAVE of an older run")
endfunction()
oldout()
digests(${WORK}/out old)

# whole(name [LEFTOVER]): OUT is the old folder or the new one, whole, and nothing lies beside it
# (with LEFTOVER, a folder the run was making may).
function(whole name)
  digests(${WORK}/out now)
  if(NOT now STREQUAL built AND NOT now STREQUAL old)
    message(SEND_ERROR "${name}: OUT is not whole: ${now}")
  endif()
  file(GLOB beside RELATIVE ${WORK} ${WORK}/*)
  list(REMOVE_ITEM beside out)
  if(beside AND NOT (ARGV1 STREQUAL "LEFTOVER" AND beside MATCHES "^out(\\.[0-9]+)?\\.tmp$"))
    message(SEND_ERROR "${name}: left beside OUT: ${beside}")
  endif()
  file(GLOB leftovers ${WORK}/out*.tmp)
  if(leftovers)
    file(REMOVE_RECURSE ${leftovers})
  endif()
endfunction()

# Three runs at once, to a missing OUT and to an old one: each ends well, the last one's folder
# stays.
# A private old OUT stays private: the new folder and its save keep the old modes.
foreach(start missing old)
  file(REMOVE_RECURSE ${WORK}/out)
  if(start STREQUAL "old")
    oldout()
    file(CHMOD ${WORK}/out PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    file(CHMOD ${WORK}/out/QURN.sav PERMISSIONS OWNER_READ OWNER_WRITE)
  endif()
  execute_process(COMMAND ${GAMENAND} ${DISC} ${WORK}/out COMMAND ${GAMENAND} ${DISC} ${WORK}/out
                  COMMAND ${GAMENAND} ${DISC} ${WORK}/out RESULTS_VARIABLE statuses OUTPUT_QUIET ERROR_VARIABLE err)
  digests(${WORK}/out now)
  if(NOT statuses STREQUAL "0;0;0" OR NOT now STREQUAL built)
    message(SEND_ERROR "three runs at once to a ${start} OUT: statuses ${statuses}, OUT ${now}: ${err}")
  endif()
  if(start STREQUAL "old")
    execute_process(COMMAND stat -c %a ${WORK}/out ${WORK}/out/QURN.sav OUTPUT_VARIABLE modes)
    if(NOT modes STREQUAL "700\n600\n")
      message(SEND_ERROR "three runs at once to a private OUT: the modes of OUT and QURN.sav are now ${modes}")
    endif()
  endif()
  whole(three-at-once-${start})
endforeach()

# SIGTERM at moments of the run (timeout sends it; a run that ends first is whole too).
foreach(moment 0.01 0.02 0.03 0.05 0.08 0.12)
  oldout()
  execute_process(COMMAND timeout -s TERM ${moment} ${GAMENAND} ${DISC} ${WORK}/out RESULT_VARIABLE status
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT status MATCHES "^(0|124)$")
    message(SEND_ERROR "SIGTERM after ${moment} s: status ${status}")
  endif()
  whole(sigterm-after-${moment})
endforeach()

# A signal at the run's last renames: the exchange that puts the new folder in place, the rename
# tried before it (which finds OUT there), and the last save's file taking its name; strace
# delivers it as the call starts.
if(NOT STRACE)
  message("strace is not installed: the signals at the renames are not tried")
  return()
endif()
set(renames rename,renameat,renameat2)
oldout()
execute_process(COMMAND ${STRACE} -f -qq -e trace=${renames} -o ${WORK}/renames.txt ${GAMENAND} ${DISC} ${WORK}/out
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
file(STRINGS ${WORK}/renames.txt calls REGEX "rename")
file(REMOVE ${WORK}/renames.txt)
list(LENGTH calls last)
if(NOT status EQUAL 0 OR last LESS 3)
  message(FATAL_ERROR "gamenand under strace: status ${status}, ${last} renames")
endif()
math(EXPR first "${last} - 2")
# SIGTERM as the new folder is made: it waits until the folder is listed for removal, which the
# signal's end then removes.
oldout()
execute_process(COMMAND ${STRACE} -f -qq -o /dev/null -e inject=mkdir:signal=SIGTERM:when=1 ${GAMENAND} ${DISC} ${WORK}/out
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
whole(sigterm-at-the-new-folder)
foreach(signal TERM KILL)
  foreach(when RANGE ${first} ${last})
    oldout()
    execute_process(COMMAND ${STRACE} -f -qq -o /dev/null -e inject=${renames}:signal=SIG${signal}:when=${when}
                            ${GAMENAND} ${DISC} ${WORK}/out RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(signal STREQUAL "TERM")
      whole(sig${signal}-at-rename-${when})
    else()
      whole(sig${signal}-at-rename-${when} LEFTOVER)
    endif()
  endforeach()
endforeach()
