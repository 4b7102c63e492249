# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DBIBLIOTHEQUE=<the libxlsxwriter.so the linker takes>
#       -DCHARGEE=<the name the build loads it by> -DCMAKE_OBJDUMP=<objdump>
#       -DDOSSIER=<scratch folder> -P soname_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Soname.cmake)

# The name loaded is the library's soname, a file beside the development
# link that the runtime package holds, never the link itself.
talvorin_soname(${BIBLIOTHEQUE} soname)
get_filename_component(dossier ${BIBLIOTHEQUE} DIRECTORY)
if(NOT CHARGEE STREQUAL soname OR NOT EXISTS ${dossier}/${CHARGEE})
  message(FATAL_ERROR "libxlsxwriter loaded as \"${CHARGEE}\", its soname is \"${soname}\"")
endif()

# Laid out as most distributions and upstream's own install do,
# libNAME.so -> libNAME.so.4 -> libNAME.so.4.1.0: the soname is the middle
# name, never the file the links lead to.
file(REMOVE_RECURSE ${DOSSIER})
file(MAKE_DIRECTORY ${DOSSIER})
file(REAL_PATH ${BIBLIOTHEQUE} reelle)
file(COPY_FILE ${reelle} ${DOSSIER}/${soname}.1.0)
file(CREATE_LINK ${soname}.1.0 ${DOSSIER}/${soname} SYMBOLIC)
file(CREATE_LINK ${soname} ${DOSSIER}/libxlsxwriter.so SYMBOLIC)
talvorin_soname(${DOSSIER}/libxlsxwriter.so trouve)
if(NOT trouve STREQUAL soname)
  message(FATAL_ERROR "soname ${trouve} of ${DOSSIER}/libxlsxwriter.so, expected ${soname}")
endif()
