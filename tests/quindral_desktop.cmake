# Runs the engine desktop (quindral --desktop) on an empty disc folder, where it needs no boot
# script: the scripted mouse opens the tree's "Basic" node, chooses File > Exit and answers the
# quit request with Ok; the run then ends before its events do, with status 0, and the engine
# options are saved as quindral.fld. The options field, given a text document with a picture,
# then comes through a second start and Exit byte for byte: the options are read with the
# pictures' functions plugged in. A desktop that nothing can end, or run with the game, is
# refused with status 2 and says why.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/disc)
# The pointer glides to where it is moved: each press waits until it is there.
file(WRITE ${WORK}/events.txt
     "120 mouse move 60 76\n130 mouse press left\n132 mouse release left\n"
     "140 mouse move 27 8\n150 mouse press left\n152 mouse release left\n"
     "154 mouse move 40 307\n170 mouse press left\n172 mouse release left\n"
     "180 mouse move 56 332\n200 mouse press left\n202 mouse release left\n"
     "400 end\n")
execute_process(COMMAND ${QUINDRAL} --desktop --disc ${WORK}/disc --events ${WORK}/events.txt --dump ${WORK}/frames
                RESULT_VARIABLE status OUTPUT_VARIABLE console ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the desktop ended with ${status}: ${console}${errors}")
endif()
if(NOT console MATCHES "Do you want to quit Quindral\\?\nOk\\.")
  message(FATAL_ERROR "the quit request was not answered: ${console}")
endif()
if(NOT EXISTS ${WORK}/disc/quindral.fld)
  message(FATAL_ERROR "the desktop's Exit saved no quindral.fld")
endif()
file(GLOB frames ${WORK}/frames/frame-003*.png)
if(frames)
  message(FATAL_ERROR "the run went on after the desktop's Exit: ${frames}")
endif()

file(SIZE ${WORK}/disc/quindral.fld options)
file(WRITE ${WORK}/disc/attach.vek
     "class attach\ndim field,void\ndim document,void\nlabel main\n"
     "field = zt_field_load(string::\"quindral.fld\")\n"
     "document = zt_winbox_texteditornew()\n"
     "zt_winbox_texteditorinsertbitmap(document, zt_bitmap_create(string::\"dot\", 4, 4, 16))\n"
     "zt_winbox_texteditorinsertline(document, string::\"with a picture\", 0, 0, 0)\n"
     "zt_field_settexteditor(field, document)\n"
     "zt_field_save(field, string::\"quindral.fld\")\nend 0\n")
execute_process(COMMAND ${COMPIL} attach.vek WORKING_DIRECTORY ${WORK}/disc RESULT_VARIABLE status
                OUTPUT_VARIABLE console ERROR_VARIABLE errors)
file(SIZE ${WORK}/disc/quindral.fld withdocument)
if(NOT status EQUAL 0 OR NOT withdocument GREATER options)
  message(FATAL_ERROR "the document was not attached (${status}, ${withdocument} bytes): ${console}${errors}")
endif()
file(REMOVE ${WORK}/disc/attach.vek)
file(COPY_FILE ${WORK}/disc/quindral.fld ${WORK}/attached.fld)
execute_process(COMMAND ${QUINDRAL} --desktop --disc ${WORK}/disc --events ${WORK}/events.txt
                RESULT_VARIABLE status OUTPUT_VARIABLE console ERROR_VARIABLE errors)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/attached.fld ${WORK}/disc/quindral.fld
                RESULT_VARIABLE differ)
if(NOT status EQUAL 0 OR differ)
  file(SIZE ${WORK}/disc/quindral.fld after)
  message(FATAL_ERROR "quindral.fld of ${withdocument} bytes changed through a start and Exit "
                      "(status ${status}, ${after} bytes after): ${console}${errors}")
endif()

# Options that cannot be saved at the Exit (a folder stands at quindral.fld) fail the run, saying so.
file(MAKE_DIRECTORY ${WORK}/unsaved/quindral.fld)
execute_process(COMMAND ${QUINDRAL} --desktop --disc ${WORK}/unsaved --events ${WORK}/events.txt
                RESULT_VARIABLE status OUTPUT_VARIABLE console ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "cannot save the desktop's options to 'quindral.fld'"
   OR NOT IS_DIRECTORY ${WORK}/unsaved/quindral.fld)
  message(FATAL_ERROR "options not saved: status ${status}: ${console}${errors}")
endif()

function(refused expected)
  execute_process(COMMAND ${QUINDRAL} ${ARGN} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 2 OR NOT errors MATCHES "${expected}")
    message(FATAL_ERROR "quindral ${ARGN}: status ${status}, ${errors}")
  endif()
endfunction()
refused("--desktop needs an event file with events, --window or --frames" --desktop --disc ${WORK}/disc)
refused("--game and --desktop cannot run together" --desktop --game --disc ${WORK}/disc --frames 10)
