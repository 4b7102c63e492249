# SPDX-License-Identifier: GPL-3.0-or-later
# The soname of a shared library, read from its ELF header: the name the
# dynamic loader finds it by and its Debian package is named after. The
# development link `libNAME.so` may lead to a file named after the full
# version (`libNAME.so.4.1.0`), which the next update of the same soname
# replaces.
function(talvorin_soname fichier variable)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${fichier}
    OUTPUT_VARIABLE entetes RESULT_VARIABLE statut ERROR_QUIET)
  string(REGEX MATCH "SONAME +([^ \n]+)" trouve "${entetes}")
  if(NOT statut EQUAL 0 OR NOT trouve)
    message(FATAL_ERROR "${fichier}: no soname read by ${CMAKE_OBJDUMP}")
  endif()
  set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
