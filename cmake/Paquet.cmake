# SPDX-License-Identifier: GPL-3.0-or-later
# What an installation holds beyond the programs, and the Debian package
# that `cpack -G DEB` makes of it.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Version.cmake)


# Man pages, with this build's version, gzipped as distributions ship them:
# English ones as the default pages, the French ones where man finds them for
# a French locale.
set(pages_man talvorin-cli)
if(TALVORIN_BUILD_APP)
  list(APPEND pages_man talvorin)
endif()
find_program(TALVORIN_GZIP gzip REQUIRED)
set(fichiers_compresses)
function(talvorin_gzip source cible)
  add_custom_command(OUTPUT ${cible}
    COMMAND ${TALVORIN_GZIP} -9 -n -c ${source} > ${cible}
    DEPENDS ${source}
    VERBATIM)
  set(fichiers_compresses ${fichiers_compresses} ${cible} PARENT_SCOPE)
endfunction()
foreach(langue en fr)
  set(dossier_source ${PROJECT_SOURCE_DIR}/man)
  set(dossier_man ${CMAKE_INSTALL_MANDIR}/man1)
  if(langue STREQUAL fr)
    set(dossier_source ${PROJECT_SOURCE_DIR}/man/fr)
    set(dossier_man ${CMAKE_INSTALL_MANDIR}/fr/man1)
  endif()
  foreach(page ${pages_man})
    set(page_construite ${PROJECT_BINARY_DIR}/man/${langue}/${page}.1)
    configure_file(${dossier_source}/${page}.1.in ${page_construite} @ONLY)
    talvorin_gzip(${page_construite} ${page_construite}.gz)
    install(FILES ${page_construite}.gz DESTINATION ${dossier_man})
  endforeach()
endforeach()
# A native package's changelog, compressed as Debian policy asks.
talvorin_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_target(talvorin_documentation ALL DEPENDS ${fichiers_compresses})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/talvorin)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME talvorin)

# The packages the programs need at run time beyond the libraries they link,
# which dpkg-shlibdeps finds with their versions.
# libxlsxwriter is loaded when a spreadsheet is first written, not linked.
set(TALVORIN_PAQUET_DEPENDANCES libxlsxwriter4)
# The PDF report: a font with every French letter.
list(APPEND TALVORIN_PAQUET_DEPENDANCES fonts-dejavu-core)
# Answers often hold emoji: without a colour emoji font they show as boxes.
set(TALVORIN_PAQUET_RECOMMANDES fonts-noto-color-emoji
  # The links of the results page (a reminder, a provider's page) open through it.
  xdg-utils)
if(TALVORIN_BUILD_APP)
  list(APPEND TALVORIN_PAQUET_RECOMMANDES
    # The window on a Wayland desktop without XWayland between (libqt6gui6
    # holds the X11 plug-in).
    qt6-wayland
    # Qt's own dialogs in French: the window works without them.
    qt6-translations-l10n)
endif()

set(CPACK_PACKAGE_NAME talvorin)
set(CPACK_PACKAGE_VENDOR Talvorin)
set(CPACK_PACKAGE_CONTACT "${TALVORIN_MAINTENEUR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tally questionnaires returned by e-mail")
file(READ ${PROJECT_SOURCE_DIR}/packaging/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TALVORIN_SITE}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALVORIN_MAINTENEUR}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
list(JOIN TALVORIN_PAQUET_DEPENDANCES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN TALVORIN_PAQUET_RECOMMANDES ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
include(CPack)
