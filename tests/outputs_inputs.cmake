# Every program's outputs against its inputs, one case a row: an output that is an input (or
# another output) under another spelling ("./x", "sub/../x"), through a symbolic link or as a hard
# link, a folder output that holds an input or lies in one, and a folder of the user's own files
# as a folder output. A refused case must end with its status and a line on the error output that
# says why, before anything is written: every file and folder of the work folder stays as it was,
# byte for byte. A folder output that a program only writes into keeps the user's files beside
# what it writes.
# A generator also checks each file as it writes it against the run's inputs: a file of its output
# folder that is a symbolic link onto an input, or a hard link of one, ends it with status 1 and
# the input stays whole.
#   cmake -DPROGRAMS=<tools folder> -DQUINDRAL=... -DCOMPIL=... -DSAMPLES=... -DGAMEDISC=...
#         -DWAV=<a WAV file> -DOTHERPNG=<a PNG of another writer> -DFONT=<a TrueType font>
#         -DFIXTURES=<the picture test fixtures> -DWORK=... -P outputs_inputs.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/digests.cmake)
file(REMOVE_RECURSE ${WORK})

# The files the rows read (a copy of FROM, or TEXT), each with a symbolic link ("-link") and a hard
# link ("-hard") of it.
function(input name)
  cmake_parse_arguments(input "" "FROM;TEXT" "" ${ARGN})
  if(input_FROM)
    configure_file(${input_FROM} ${WORK}/${name} COPYONLY)
  else()
    file(WRITE ${WORK}/${name} "${input_TEXT}")
  endif()
  string(REGEX REPLACE "^(.*)(\\.[^.]*)$" "\\1-link\\2" link ${name})
  string(REGEX REPLACE "^(.*)(\\.[^.]*)$" "\\1-hard\\2" hard ${name})
  file(CREATE_LINK ${name} ${WORK}/${link} SYMBOLIC)
  file(CREATE_LINK ${WORK}/${name} ${WORK}/${hard})
endfunction()
file(MAKE_DIRECTORY ${WORK}/sub ${WORK}/fixtures ${WORK}/smp/editor ${WORK}/repo/engine/platform
     ${WORK}/repo/samples/pictures/winbox ${WORK}/user/src ${WORK}/out/frames-game ${WORK}/gd)
input(in.wav FROM ${WAV})
input(font.ttf TEXT "the user's font")
input(decl.vek TEXT "the user's declarations")
input(ev.txt TEXT "10 end\n")
input(ship.obj FROM ${SAMPLES}/tools/ship.obj)
input(pic.scn TEXT "the user's picture")
file(WRITE ${WORK}/sub/ev.txt "10 end\n")
file(COPY ${SAMPLES}/tools/convert.vek ${SAMPLES}/tools/ground.vek DESTINATION ${WORK}/samples/tools)
file(WRITE ${WORK}/disc/init.vek "class disc\nlabel main\n  return 1\n")
file(WRITE ${WORK}/disc/notes.txt "the disc's notes")
file(WRITE ${WORK}/gd/font.ttf "a font kept in the disc folder")
file(WRITE ${WORK}/user/thesis.txt "a thesis")
file(WRITE ${WORK}/user/src/main.c "int main() { return 0; }\n")
file(WRITE ${WORK}/out/frames-game/frame-00001.png "a frame of another run")
file(WRITE ${WORK}/out/mix.wav "a mix of another run")
configure_file(${OTHERPNG} ${WORK}/pictures/frame-00002.png COPYONLY)
file(WRITE ${WORK}/badnand/banner.bin "not a banner")

# row(name STATUS s [LINE regex] [DIR folder] [WRITES] ARGS program arguments...): runs the program
# (a tool's name, quindral or compil) in WORK (or its folder DIR); the error output must hold a
# line matching LINE (without LINE, it must be empty). Without WRITES the work folder must stay as it was; with it, every file that
# was there must still be, unchanged.
set(failures "")
function(row name)
  cmake_parse_arguments(row "WRITES" "STATUS;LINE;DIR" "ARGS" ${ARGN})
  list(POP_FRONT row_ARGS program)
  if(program STREQUAL "quindral")
    set(program ${QUINDRAL})
  elseif(program STREQUAL "compil")
    set(program ${COMPIL})
  else()
    set(program ${PROGRAMS}/${program})
  endif()
  digests(${WORK} before)
  execute_process(COMMAND ${program} ${row_ARGS} WORKING_DIRECTORY ${WORK}/${row_DIR} TIMEOUT 120
                  INPUT_FILE /dev/null RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  digests(${WORK} after)
  set(problem "")
  if(NOT status STREQUAL row_STATUS)
    string(APPEND problem " status ${status}, not ${row_STATUS};")
  endif()
  if(row_LINE AND NOT err MATCHES "(^|\n)${row_LINE}\n")
    string(APPEND problem " no line '${row_LINE}';")
  elseif(NOT row_LINE AND NOT err STREQUAL "")
    string(APPEND problem " an error output;")
  endif()
  if(row_WRITES)
    foreach(line IN LISTS before)
      if(NOT line IN_LIST after)
        string(APPEND problem " '${line}' changed or went;")
      endif()
    endforeach()
  elseif(NOT before STREQUAL after)
    string(APPEND problem " the work folder changed from '${before}' to '${after}';")
  endif()
  if(problem)
    set(failures "${failures}\n  ${name}:${problem} error output: ${err}" PARENT_SCOPE)
  endif()
endfunction()

set(tool "an output may not be an input")
set(one "[^\n]* and the input \"[^\"]*\" are one file: ${tool}")

# dspadpcm input.wav output.snd.
foreach(spelling in.wav ./in.wav sub/../in.wav in-link.wav in-hard.wav)
  row(dspadpcm-${spelling} STATUS 2 LINE "dspadpcm: the output \"${spelling}\"${one}" ARGS dspadpcm in.wav ${spelling})
endforeach()
row(dspadpcm-input-through-a-link STATUS 2 LINE "dspadpcm: the output \"in.wav\"${one}" ARGS dspadpcm in-link.wav in.wav)
# vhzgen <source folder> <output file> <declaration source>...
foreach(spelling decl.vek ./decl.vek sub/../decl.vek decl-link.vek decl-hard.vek)
  row(vhzgen-${spelling} STATUS 2 LINE "vhzgen: the output \"${spelling}\"${one}" ARGS vhzgen . ${spelling} decl.vek)
endforeach()
# gamedisc builtins <source.cpp> <font.ttf>; disc and lesson <folder> <font.ttf>.
foreach(spelling font.ttf ./font.ttf sub/../font.ttf font-link.ttf font-hard.ttf)
  row(gamedisc-builtins-${spelling} STATUS 2 LINE "gamedisc: the output \"${spelling}\"${one}"
      ARGS gamedisc builtins ${spelling} font.ttf)
endforeach()
foreach(command disc lesson)
  row(gamedisc-${command}-font-inside STATUS 2
      LINE "gamedisc: the output folder \"gd\" is the input \"sub/../gd/font.ttf\" or holds it: ${tool}"
      ARGS gamedisc ${command} gd sub/../gd/font.ttf)
endforeach()
# The corpus folders of bitmapseeds and fuzzcorpus, which must not hold the files they copy from.
row(bitmapseeds-corpus-holds-the-fixtures STATUS 2
    LINE "bitmapseeds: the output folder \"\\.\" is the input \"fixtures/[^\"]*\" or holds it: ${tool}"
    ARGS bitmapseeds . fixtures)
row(fuzzcorpus-corpus-is-the-samples STATUS 2
    LINE "fuzzcorpus: the output folder \"smp/\\.\" is the input \"smp/editor/demo.wbr\" or holds it: ${tool}"
    ARGS fuzzcorpus smp/. smp)
# builtinpictures writes samples/pictures of the repository: the skins may not lie there.
row(builtinpictures-skins-in-an-output STATUS 2
    LINE "builtinpictures: the output folder \"repo/samples/pictures\" is the input \"[^\"]*/winbox\" or holds it: ${tool}"
    ARGS builtinpictures repo repo/samples/pictures)
# gamenand replaces its folder whole: a folder of the user's files is refused.
set(whole "which is no internal memory's: it is replaced whole, so it must be missing, empty or an internal memory")
row(gamenand-the-current-folder STATUS 2 DIR user
    LINE "gamenand: the internal memory folder \"\\.\" holds \"(thesis.txt|src)\", ${whole}" ARGS gamenand ${GAMEDISC} .)
row(gamenand-a-folder-of-outputs STATUS 2
    LINE "gamenand: the internal memory folder \"out\" holds \"(frames-game|mix.wav)\", ${whole}" ARGS gamenand ${GAMEDISC} out)
row(gamenand-no-banner STATUS 2
    LINE "gamenand: the internal memory folder \"badnand\" holds \"banner.bin\", ${whole}" ARGS gamenand ${GAMEDISC} badnand)

# The generators that only write their own files into a folder keep the user's files there.
foreach(tool winboxseeds gameseeds platformseeds winboxskins)
  row(${tool}-into-the-users-files STATUS 0 WRITES ARGS ${tool} user)
endforeach()

# The files the generators write, each checked as it is written: a link in an output folder onto
# an input (or into an input folder), or a hard link of one, refuses the write. What the tool
# wrote before stays; the input stays whole.
configure_file(${FONT} ${WORK}/realfont.ttf COPYONLY)
foreach(sample s3-script s3-font)
  configure_file(${SAMPLES}/pictures/font.pkd ${WORK}/${sample}/pictures/font.pkd COPYONLY)
  configure_file(${SAMPLES}/levels/demo.vek ${WORK}/${sample}/levels/demo.vek COPYONLY)
endforeach()
file(MAKE_DIRECTORY ${WORK}/s3-script/worlds ${WORK}/s3-font/scenes ${WORK}/gd-link/config ${WORK}/gd-hard/config
     ${WORK}/repo-link/engine/platform ${WORK}/repo-link/engine/shell ${WORK}/repo-link/samples/pictures
     ${WORK}/repo-hard/engine/platform ${WORK}/repo-hard/engine/shell ${WORK}/repo-hard/samples/pictures
     ${WORK}/bc/zt_bitmap_pkd_fuzz)
file(CREATE_LINK ../levels/demo.vek ${WORK}/s3-script/worlds/hall.path SYMBOLIC)
file(CREATE_LINK ../pictures/font.pkd ${WORK}/s3-font/scenes/demo.scn SYMBOLIC)
file(CREATE_LINK ../../realfont.ttf ${WORK}/gd-link/config/Tanzelle.cfg SYMBOLIC)
file(CREATE_LINK ${WORK}/realfont.ttf ${WORK}/gd-hard/config/Tanzelle.cfg)
file(WRITE ${WORK}/skins/winbox/cursor.pkd "the user's cursor")
file(CREATE_LINK ../../../skins/winbox/cursor.pkd ${WORK}/repo-link/samples/pictures/tiles.tga SYMBOLIC)
file(CREATE_LINK ${WORK}/skins/winbox/cursor.pkd ${WORK}/repo-hard/samples/pictures/tiles.tga)
foreach(fixture interlaced.gif tc24rle.tga cm8.tga cm8.bmp tc24.bmp pal8.pcx dxt1.dds dxt5.dds)
  configure_file(${FIXTURES}/${fixture} ${WORK}/bfix/${fixture} COPYONLY)
endforeach()
file(CREATE_LINK ../../bfix/cm8.tga ${WORK}/bc/zt_bitmap_pkd_fuzz/palette.pkd SYMBOLIC)
row(samples3d-link-onto-the-script STATUS 1 WRITES
    LINE "samples3d: the output \"[^\"]*/s3-script/worlds/hall.path\" and the input \"s3-script/levels/demo.vek\" are one file: ${tool}"
    ARGS samples3d s3-script)
row(samples3d-link-onto-the-font STATUS 1 WRITES
    LINE "samples3d: the output \"[^\"]*/s3-font/scenes/demo.scn\" and the input \"s3-font/pictures/font.pkd\" are one file: ${tool}"
    ARGS samples3d s3-font)
row(gamedisc-link-onto-the-font STATUS 1 WRITES
    LINE "gamedisc: the output \"[^\"]*/gd-link/config/Tanzelle.cfg\" and the input \"realfont.ttf\" are one file: ${tool}"
    ARGS gamedisc lesson gd-link realfont.ttf)
row(gamedisc-hard-link-of-the-font STATUS 1 WRITES
    LINE "gamedisc: the output \"[^\"]*/gd-hard/config/Tanzelle.cfg\" and the input \"realfont.ttf\" are one file: ${tool}"
    ARGS gamedisc disc gd-hard realfont.ttf)
row(builtinpictures-link-into-the-skins STATUS 1 WRITES
    LINE "builtinpictures: the output \"repo-link/samples/pictures/tiles.tga\" is the input folder \"skins/winbox\" or lies in it: ${tool}"
    ARGS builtinpictures repo-link skins)
row(builtinpictures-hard-link-of-a-skin STATUS 1 WRITES
    LINE "builtinpictures: the output \"repo-hard/samples/pictures/tiles.tga\" and the input \"[^\"]*skins/winbox/cursor.pkd\" are one file: ${tool}"
    ARGS builtinpictures repo-hard skins)
row(bitmapseeds-link-onto-a-fixture STATUS 1 WRITES
    LINE "bitmapseeds: the output \"[^\"]*/bc/zt_bitmap_pkd_fuzz/palette.pkd\" and the input \"bfix/cm8.tga\" are one file: ${tool}"
    ARGS bitmapseeds bc bfix)

# quindral: the event file, the boot script and the file argument against the hash list and the
# sound mix; the folder outputs against the disc, the inputs and each other.
set(q "a run writes no output over its inputs or its other outputs")
set(disc --disc disc --nand nand)
foreach(spelling ev.txt ./ev.txt sub/../ev.txt ev-link.txt ev-hard.txt)
  row(quindral-hash-${spelling} STATUS 2 LINE "quindral: the hash list '${spelling}' is the event file 'ev.txt': ${q}"
      ARGS quindral ${disc} --events ev.txt --hash ${spelling})
  row(quindral-wav-${spelling} STATUS 2 LINE "quindral: the sound mix '${spelling}' is the event file 'ev.txt': ${q}"
      ARGS quindral ${disc} --events ev.txt --wav ${spelling})
endforeach()
row(quindral-hash-boot-script STATUS 2 LINE "quindral: the hash list 'sub/../disc/init.vek' is the boot script 'disc/init.vek': ${q}"
    ARGS quindral ${disc} --hash sub/../disc/init.vek)
row(quindral-wav-file-argument STATUS 2 LINE "quindral: the sound mix 'disc/./notes.txt' is the file 'disc/notes.txt': ${q}"
    ARGS quindral ${disc} --wav disc/./notes.txt notes.txt)
row(quindral-hash-and-wav STATUS 2 LINE "quindral: the hash list 'list' is the sound mix './list': ${q}"
    ARGS quindral ${disc} --hash list --wav ./list)
row(quindral-hash-named-as-a-frame STATUS 2
    LINE "quindral: the hash list 'new/frame-00001.png' lies in the frame folder 'new': ${q}"
    ARGS quindral ${disc} --dump new --hash new/frame-00001.png)
row(quindral-wav-in-the-internal-memory STATUS 2
    LINE "quindral: the sound mix 'disc/nand/mix.wav' lies in the internal-memory folder 'disc/nand': ${q}"
    ARGS quindral --disc disc --wav disc/nand/mix.wav)
row(quindral-frames-in-the-disc STATUS 2 LINE "quindral: the disc folder 'disc' is the frame folder 'sub/../disc': ${q}"
    ARGS quindral ${disc} --dump sub/../disc)
row(quindral-frames-around-the-disc STATUS 2 LINE "quindral: the disc folder 'disc' lies in the frame folder '\\.': ${q}"
    ARGS quindral ${disc} --dump .)
row(quindral-internal-memory-is-the-disc STATUS 2
    LINE "quindral: the disc folder 'disc' is the internal-memory folder 'disc/\\.': ${q}" ARGS quindral --disc disc --nand disc/.)
row(quindral-frames-hold-the-events STATUS 2 LINE "quindral: the event file 'sub/ev.txt' lies in the frame folder 'sub': ${q}"
    ARGS quindral ${disc} --events sub/ev.txt --dump sub)
row(quindral-frames-in-the-internal-memory STATUS 2
    LINE "quindral: the frame folder 'nand/frames' lies in the internal-memory folder 'nand': ${q}"
    ARGS quindral ${disc} --dump nand/frames)
# The frame folder removes only the frames of an earlier run: the user's files stay, and a file
# named as a frame that is none (no PNG, or a PNG of another writer) refuses the run.
row(quindral-frames-among-the-users-files STATUS 0 WRITES ARGS quindral ${disc} --frames 3 --dump user)
set(noframe "which is no frame of an earlier run: a run replaces those, so move it away or name another folder with --dump")
row(quindral-frames-over-a-text-named-as-a-frame STATUS 2
    LINE "quindral: the frame folder 'out/frames-game' holds 'frame-00001.png', ${noframe}"
    ARGS quindral ${disc} --frames 3 --dump out/frames-game)
row(quindral-frames-over-another-png STATUS 2
    LINE "quindral: the frame folder 'pictures' holds 'frame-00002.png', ${noframe}"
    ARGS quindral ${disc} --frames 3 --dump pictures)

# compil's scripts: convert.vek IN OUT and ground.vek HEIGHT GROUND OUT, which refuse with status 1.
foreach(spelling ship.obj ./ship.obj ship-link.obj ship-hard.obj)
  row(convert-${spelling} STATUS 1
      LINE "convert: the output ${spelling} is the input ship.obj: an output may not be its input"
      ARGS compil samples/tools/convert.vek ship.obj ${spelling})
endforeach()
row(convert-sub/../ship.obj STATUS 1 LINE "convert: cannot write sub/../ship.obj"
    ARGS compil samples/tools/convert.vek ship.obj sub/../ship.obj)
foreach(spelling pic.scn ./pic.scn pic-link.scn pic-hard.scn)
  row(ground-height-${spelling} STATUS 1
      LINE "ground: the output ${spelling} is the picture pic.scn: an output may not be an input"
      ARGS compil samples/tools/ground.vek pic.scn ground.tga ${spelling})
  row(ground-ground-${spelling} STATUS 1
      LINE "ground: the output ${spelling} is the picture pic.scn: an output may not be an input"
      ARGS compil samples/tools/ground.vek height.tga pic.scn ${spelling})
endforeach()

if(failures)
  message(FATAL_ERROR "cases that failed:${failures}")
endif()
