# Included by the CTest scripts of the tools' samples that compil runs in WORK (COMPIL and WORK
# are their variables): a run that is refused must leave its output as it found it.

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

# Runs compil with the arguments after out in WORK, which must end with status 1 and the reason
# on the error output, leave out as it was (the same bytes, the same folder, or nothing) and
# leave no temporary file beside it.
function(refused reason out)
  outputstate("${out}" before)
  execute_process(COMMAND ${COMPIL} ${ARGN} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  outputstate("${out}" after)
  outputstate("${out}.tmp" temporary)
  string(FIND "${errors}" "${reason}" at)
  if(NOT status EQUAL 1 OR at EQUAL -1)
    message(FATAL_ERROR "'${ARGN}': status ${status}, expected 1 and '${reason}'\n${output}${errors}")
  endif()
  if(NOT before STREQUAL after OR NOT temporary STREQUAL missing)
    message(FATAL_ERROR "'${ARGN}': the output '${out}' was ${before} and is ${after}, "
                        "its temporary file ${temporary}\n${output}${errors}")
  endif()
endfunction()
