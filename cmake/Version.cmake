# SPDX-License-Identifier: GPL-3.0-or-later
# A version is the date of its release, year.month.day: the man pages and the
# AppStream release give that date in ISO form.
function(talvorin_date_iso resultat)
  set(parties ${PROJECT_VERSION_MAJOR})
  foreach(partie ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH})
    string(LENGTH "${partie}" longueur)
    if(longueur EQUAL 1)
      set(partie "0${partie}")
    endif()
    list(APPEND parties ${partie})
  endforeach()
  list(JOIN parties "-" date)
  set(${resultat} ${date} PARENT_SCOPE)
endfunction()

talvorin_date_iso(TALVORIN_DATE_VERSION)
