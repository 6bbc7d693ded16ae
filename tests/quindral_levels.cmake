# The levels sample: samples3d rewrites the checked-in level byte for byte from the worlds
# sample's files and the script samples/levels/demo.vek.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SAMPLES}/pictures/font.pkd DESTINATION ${WORK}/generated/pictures)
file(COPY ${SAMPLES}/levels/demo.vek DESTINATION ${WORK}/generated/levels)
execute_process(COMMAND ${SAMPLES3D} ${WORK}/generated RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "samples3d ended with ${status}: ${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/generated/levels/demo_wii.wld
                        ${SAMPLES}/levels/demo_wii.wld RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "samples3d does not rewrite samples/levels/demo_wii.wld byte for byte")
endif()
