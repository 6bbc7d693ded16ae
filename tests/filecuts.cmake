# What the tests of writers under a file-size limit share, included by their scripts.

# largestfile(folder files out): the size of the largest of the files (names under folder).
function(largestfile folder files out)
  set(largest 0)
  foreach(file ${files})
    file(SIZE ${folder}/${file} size)
    if(size GREATER largest)
      set(largest ${size})
    endif()
  endforeach()
  set(${out} ${largest} PARENT_SCOPE)
endfunction()

# filecuts(size out): the cuts over a file of size bytes: its start, every 4096 bytes (the
# buffers' edges), their neighbours and its last byte.
function(filecuts size out)
  set(list 0 1)
  if(size GREATER 4096)
    foreach(at RANGE 4096 ${size} 4096)
      math(EXPR before "${at} - 1")
      list(APPEND list ${before} ${at})
    endforeach()
  endif()
  math(EXPR last "${size} - 1")
  list(APPEND list ${last})
  list(REMOVE_DUPLICATES list)
  set(${out} ${list} PARENT_SCOPE)
endfunction()
