# SPDX-License-Identifier: GPL-3.0-or-later
# One static library per layer. A layer's headers are reachable only from the
# layer itself and from the targets that link it: each layer publishes an
# include folder holding nothing but a link to its own source folder, so an
# include of a higher layer fails to compile.
function(talvorin_couche cible dossier)
  cmake_parse_arguments(COUCHE "" "" "SOURCES;LIENS" ${ARGN})
  set(publication ${CMAKE_BINARY_DIR}/couches/${dossier})
  file(MAKE_DIRECTORY ${publication})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dossier} ${publication}/${dossier} SYMBOLIC)
  add_library(${cible} STATIC ${COUCHE_SOURCES})
  target_include_directories(${cible} PUBLIC ${publication})
  target_link_libraries(${cible} PUBLIC ${COUCHE_LIENS})
  # The core's own code: no name hiding another, no cast without its kind,
  # no conversion that loses a sign or a value unsaid.
  target_compile_options(${cible} PRIVATE -Wshadow -Wold-style-cast -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual)
endfunction()
