# Fails unless every frame listed in the sha256 file (lines "<sha256>  <frame file>") has that
# hash in the folder.
function(zt_checkframes list folder)
  file(STRINGS ${list} expected)
  foreach(line ${expected})
    string(REGEX MATCH "^([0-9a-f]+) +(.+)$" parsed "${line}")
    file(SHA256 ${folder}/${CMAKE_MATCH_2} hash)
    if(NOT hash STREQUAL CMAKE_MATCH_1)
      message(FATAL_ERROR "${CMAKE_MATCH_2} is not the checked-in frame (${hash})")
    endif()
  endforeach()
endfunction()
