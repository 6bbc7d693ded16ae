# What the tests of programs' outputs share, included by their scripts.

# digests(folder out): every file under the folder with its digest, a folder as "name/" and a
# symbolic link as "name -> target" (not followed), as a list sorted by name.
function(digests folder out)
  file(GLOB_RECURSE files LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
  list(SORT files)
  set(lines "")
  foreach(file ${files})
    if(IS_SYMLINK ${folder}/${file})
      file(READ_SYMLINK ${folder}/${file} target)
      list(APPEND lines "${file} -> ${target}")
    elseif(IS_DIRECTORY ${folder}/${file})
      list(APPEND lines "${file}/")
    else()
      file(SHA256 ${folder}/${file} hash)
      list(APPEND lines "${file} ${hash}")
    endif()
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()
