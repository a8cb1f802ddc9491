# Run at build time (cmake -P): stages what the build made for Orvane's installer and writes
# the setup script that mksetup packs. Lists arrive joined by "|".
#   STAGE SCRIPT VERSION DATA_DIR PROGRAMS LIBRARIES REGISTER LAUNCHER SUPPORT (the window front end)
cmake_minimum_required(VERSION 3.25)

foreach(list IN ITEMS PROGRAMS LIBRARIES REGISTER)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

# A word of the setup script in double quotes.
function(quote out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/bin" "${STAGE}/lib" "${STAGE}/support")
get_filename_component(support_name "${SUPPORT}" NAME)
file(COPY_FILE "${SUPPORT}" "${STAGE}/support/${support_name}")

# Installed programs and libraries find the libraries beside them, not in the build tree.
function(relocate file path)
  file(READ_ELF "${file}" RPATH rpath RUNPATH runpath)
  if(rpath OR runpath)
    file(RPATH_SET FILE "${file}" NEW_RPATH "${path}")
  endif()
endfunction()

set(main_files "")
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name "${program}" NAME)
  file(COPY_FILE "${program}" "${STAGE}/bin/${name}")
  relocate("${STAGE}/bin/${name}" "$ORIGIN/../lib")
  string(APPEND main_files "file bin/${name} <installdir>/bin overwrite=version mode=0755\n")
endforeach()
foreach(library IN LISTS LIBRARIES)
  get_filename_component(name "${library}" NAME)
  file(COPY_FILE "${library}" "${STAGE}/lib/${name}")
  relocate("${STAGE}/lib/${name}" "$ORIGIN")
  set(flags "")
  if(name IN_LIST REGISTER)
    set(flags " register")
  endif()
  string(APPEND main_files "file lib/${name} <installdir>/lib overwrite=version mode=0755${flags}\n")
endforeach()

# data/: file types, Common TokenSets, the help and the sample project, whatever exists now.
set(data_files "")
set(sample_files "")
file(GLOB_RECURSE data_sources RELATIVE "${DATA_DIR}" "${DATA_DIR}/filetypes.reg" "${DATA_DIR}/report.css"
     "${DATA_DIR}/Common TokenSets/*.otk" "${DATA_DIR}/sample/*" "${DATA_DIR}/help/*")
list(SORT data_sources)
foreach(relative IN LISTS data_sources)
  get_filename_component(folder "${relative}" DIRECTORY)
  file(MAKE_DIRECTORY "${STAGE}/data/${folder}")
  file(COPY_FILE "${DATA_DIR}/${relative}" "${STAGE}/data/${relative}")
  quote(source "data/${relative}")
  if(folder STREQUAL "")
    quote(destination "<installdir>/data")
  else()
    quote(destination "<installdir>/data/${folder}")
  endif()
  if(relative MATCHES "^sample/")
    string(APPEND sample_files "file ${source} ${destination}\n")
  else()
    string(APPEND data_files "file ${source} ${destination}\n")
  endif()
endforeach()
if(EXISTS "${DATA_DIR}/filetypes.reg")
  string(APPEND data_files
         "import-reg data/filetypes.reg replace=%ORVANE_DATA%=<installdir>/data uninstall=value\n")
endif()

get_filename_component(launcher "${LAUNCHER}" NAME)
set(launcher_options "terminal=yes")
set(desktop_files "")
if(launcher STREQUAL "orvane")
  # The windowed program opens ScanSets and TokenSets from file managers: its MIME types and
  # icons go where the desktop looks for them, and the launcher names the types it opens.
  set(launcher_options "terminal=no icon=orvane args=%f")
  file(GLOB_RECURSE desktop_sources RELATIVE "${DATA_DIR}/desktop" "${DATA_DIR}/desktop/icons/*")
  list(SORT desktop_sources)
  list(APPEND desktop_sources orvane.xml)
  foreach(relative IN LISTS desktop_sources)
    get_filename_component(folder "${relative}" DIRECTORY)
    file(MAKE_DIRECTORY "${STAGE}/desktop/${folder}")
    file(COPY_FILE "${DATA_DIR}/desktop/${relative}" "${STAGE}/desktop/${relative}")
    if(relative STREQUAL "orvane.xml")
      set(folder "mime/packages")
    endif()
    string(APPEND desktop_files "file desktop/${relative} <appdata>/${folder}\n")
  endforeach()
  # The launcher record carries no MIME types: a shell appends those lines of data/desktop's
  # entry to the launcher once it exists.
  file(READ "${DATA_DIR}/desktop/orvane.desktop" entry)
  set(append [=[-c "printf '%s\n' \"$@\" >> \"$0\"" "<programs>/orvane.desktop"]=])
  foreach(key IN ITEMS MimeType Categories)
    string(REGEX MATCH "\n${key}=[^\n]*" line "${entry}")
    string(STRIP "${line}" line)
    string(APPEND append " \"${line}\"")
  endforeach()
  quote(append "${append}")
  string(APPEND desktop_files "command 3 run /bin/sh args=${append}\n")
endif()

file(WRITE "${SCRIPT}" "# Orvane's installer, written by the build (setup/PackOrvane.cmake).
[support]
support support/${support_name} as=${support_name}

[setup]
product \"Orvane ${VERSION}\"
company \"Vennick Software\"
appname Orvane
installdir <programfilesdir>/<coname>/<appname>
title \"<appname> Setup\"
appexe <installdir>/bin/${launcher}
uninstalldir <installdir>/Uninstall
platforms linux

[component MAINPROGRAM]
name Orvane
description \"The programs and libraries\"
flags shown selected always
owner <appexe>
${main_files}shortcut launcher <appexe> <programs>/orvane.desktop name=Orvane ${launcher_options} comment=\"Find source code that may mishandle dates\"
${desktop_files}shortcut launcher <uninstallexe> <programs>/orvane-uninstall.desktop name=\"Uninstall Orvane\" args=\"/uninstall:\\\"<uninstalllog>\\\"\" terminal=yes

[component DATA]
name \"TokenSets and file types\"
description \"The Common TokenSets and the initial file types\"
flags shown selected always
${data_files}
[component SAMPLE]
name \"Sample project\"
description \"Sources with seeded date bugs to try a scan on\"
flags shown selected
${sample_files}")
