# zt_copysample(FROM TO): copies a sample folder as the repository holds it, the files git does
# not ignore, so that what a run of the sample left in it (the saved copies, caches and options
# that .gitignore names) stays behind and a test starts where a clean clone does. Outside a git
# work tree (a source tree without its history) the whole folder is copied.
function(zt_copysample from to)
  find_program(ZT_GIT git)
  set(listed 1)
  if(ZT_GIT)
    execute_process(COMMAND ${ZT_GIT} ls-files --cached --others --exclude-standard WORKING_DIRECTORY ${from}
                    RESULT_VARIABLE listed OUTPUT_VARIABLE files ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  file(MAKE_DIRECTORY ${to})
  if(NOT listed EQUAL 0)
    file(COPY ${from}/ DESTINATION ${to})
    return()
  endif()
  string(REPLACE "\n" ";" files "${files}")
  foreach(name IN LISTS files)
    # A tracked file deleted from the work tree is not part of it.
    if(EXISTS ${from}/${name} AND NOT IS_DIRECTORY ${from}/${name})
      get_filename_component(folder ${to}/${name} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(COPY_FILE ${from}/${name} ${to}/${name})
    endif()
  endforeach()
endfunction()
