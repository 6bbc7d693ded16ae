# Included by the CTest scripts of the tools' samples that compil runs in WORK (COMPIL and WORK
# are their variables): a run that is refused must leave its output's folder as it found it.

# What stands at name (relative to WORK, or absolute): "folder", the SHA-256 of a file, or
# "missing".
function(outputstate name result)
  get_filename_component(path "${name}" ABSOLUTE BASE_DIR ${WORK})
  if(IS_DIRECTORY "${path}")
    set(state folder)
  elseif(EXISTS "${path}")
    file(SHA256 "${path}" state)
  else()
    set(state missing)
  endif()
  set(${result} ${state} PARENT_SCOPE)
endfunction()

# What stands in the folder of name (WORK for no name): each entry's name with its state.
function(folderstate name result)
  set(folder ${WORK})
  if(NOT name STREQUAL "")
    get_filename_component(path "${name}" ABSOLUTE BASE_DIR ${WORK})
    get_filename_component(folder "${path}" DIRECTORY)
  endif()
  file(GLOB entries LIST_DIRECTORIES true "${folder}/*")
  list(SORT entries)
  set(states)
  foreach(entry IN LISTS entries)
    outputstate("${entry}" state)
    list(APPEND states "${entry} ${state}")
  endforeach()
  set(${result} "${states}" PARENT_SCOPE)
endfunction()

# Runs compil with the arguments after out in WORK, which must end with status 1 and the reason
# on the error output and leave out and everything beside it as it was (the same bytes, the same
# folders, nothing more): no temporary file is left and no file of the user's is removed. The
# run frees what it took: the engine reports no block still allocated.
function(refused reason out)
  folderstate("${out}" before)
  execute_process(COMMAND ${COMPIL} ${ARGN} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  folderstate("${out}" after)
  string(FIND "${errors}" "${reason}" at)
  if(NOT status EQUAL 1 OR at EQUAL -1 OR output MATCHES "Memory block still allocated")
    message(FATAL_ERROR "'${ARGN}': status ${status}, expected 1 and '${reason}'\n${output}${errors}")
  endif()
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "'${ARGN}': the folder of '${out}' held\n${before}\nand holds\n${after}\n${output}${errors}")
  endif()
endfunction()
