# SPDX-License-Identifier: GPL-3.0-or-later
# What an installation holds beyond the programs, and the Debian package
# that `cpack -G DEB` makes of it.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Version.cmake)

# Man pages, with this build's version, gzipped as distributions ship them.
set(pages_man talvorin-cli)
if(TALVORIN_BUILD_APP)
  list(APPEND pages_man talvorin)
endif()
find_program(TALVORIN_GZIP gzip REQUIRED)
set(pages_man_compressees)
foreach(page ${pages_man})
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.1.in ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.1.gz
    COMMAND ${TALVORIN_GZIP} -9 -n -f -k ${page}.1
    DEPENDS ${PROJECT_BINARY_DIR}/man/${page}.1
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/man
    VERBATIM)
  list(APPEND pages_man_compressees ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(talvorin_man ALL DEPENDS ${pages_man_compressees})
install(FILES ${pages_man_compressees} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/talvorin)

# The packages the programs need at run time. Libraries linked by a layer
# (GMime, libxlsxwriter, ...) add their Debian runtime package to this list.
set(TALVORIN_PAQUET_DEPENDANCES libc6 libstdc++6)
string(REGEX MATCH "^[0-9]+" icu_majeure "${ICU_VERSION}")
list(APPEND TALVORIN_PAQUET_DEPENDANCES "libicu${icu_majeure}" libgmime-3.0-0 libxml2 libxlsxwriter4)
# The collection from a mail account: libcurl, the keyring's passwords, and
# OpenSSL's SHA-256 for the sign-in by the provider's page.
list(APPEND TALVORIN_PAQUET_DEPENDANCES libcurl4 libqt6keychain1 libssl3)
if(TALVORIN_AVEC_MIMALLOC)
  list(APPEND TALVORIN_PAQUET_DEPENDANCES libmimalloc2.0)
endif()
# The PDF report of talvorin-cli: Qt Gui (with its offscreen platform) and a
# font with every French letter.
list(APPEND TALVORIN_PAQUET_DEPENDANCES libqt6gui6 fonts-dejavu-core)
if(TALVORIN_BUILD_APP)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  list(APPEND TALVORIN_PAQUET_DEPENDANCES
    "libqt6widgets6 (>= ${Qt6Widgets_VERSION_MAJOR}.${Qt6Widgets_VERSION_MINOR})"
    # The plug-ins that show a window on X11 and Wayland: Qt only recommends them.
    qt6-qpa-plugins
    # Qt's own dialogs in French.
    qt6-translations-l10n
    # The charts of the results page.
    "libqt6charts6 (>= ${Qt6Widgets_VERSION_MAJOR}.${Qt6Widgets_VERSION_MINOR})")
endif()

set(TALVORIN_MAINTENEUR "Talvorin <talvorin@example.org>" CACHE STRING
  "Maintainer named in the Debian package")
set(CPACK_PACKAGE_NAME talvorin)
set(CPACK_PACKAGE_VENDOR Talvorin)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tally questionnaires returned by e-mail")
set(CPACK_PACKAGE_DESCRIPTION "An organiser mails a questionnaire; respondents write each \
answer between the marks '-|' and '|-'. Talvorin reads the replies as the mail program \
stored them, files a plain-text copy of each one, builds the tally table, lets the user \
correct an answer by hand and exports the table as CSV or XML for a spreadsheet. \
The interface is in French. talvorin-cli runs the collection and the tally without a window.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALVORIN_MAINTENEUR}")
list(JOIN TALVORIN_PAQUET_DEPENDANCES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Answers often hold emoji: without a colour emoji font they show as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-color-emoji)
include(CPack)
