# The samples' sounds that dspadpcm makes from tones, made again and compared byte for byte with
# the checked-in files: each entry is the file under samples/, then the tone's hertz,
# milliseconds and rate.
#   cmake -DDSPADPCM=... -DSAMPLES=... -DWORK=... -P dspadpcm_samples.cmake
cmake_minimum_required(VERSION 3.20)
# The sound keeps its file's name: each is made under the same name in a folder of its own.
file(REMOVE_RECURSE ${WORK})
foreach(entry "tools/tone.snd 440 500 16000" "sound/chime.snd 880 400 32000")
  string(REPLACE " " ";" tone ${entry})
  list(POP_FRONT tone name)
  string(JOIN " " arguments ${tone})
  get_filename_component(folder ${WORK}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${DSPADPCM} --tone ${tone} ${WORK}/${name} RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dspadpcm --tone ${arguments} ended with ${status}: ${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SAMPLES}/${name} ${WORK}/${name} RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "samples/${name} is not what dspadpcm --tone ${arguments} makes")
  endif()
endforeach()
