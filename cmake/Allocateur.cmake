# SPDX-License-Identifier: GPL-3.0-or-later
# The programs that collect mail link mimalloc in place of the C library's
# allocator: GMime makes and frees some forty small objects a message, from
# every reading thread at once, and glibc's arenas pay for it in locks and
# in memory handed back and forth between threads. The sanitizers bring
# allocators of their own, so their builds keep the C library's.
option(TALVORIN_MIMALLOC "Link mimalloc into the programs that collect mail" ON)
set(TALVORIN_AVEC_MIMALLOC OFF)
if(TALVORIN_MIMALLOC AND NOT TALVORIN_BUILD_FUZZ)
  find_package(mimalloc 2 REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
  set(TALVORIN_AVEC_MIMALLOC ON)
endif()

function(talvorin_allocateur cible)
  if(TALVORIN_AVEC_MIMALLOC)
    # Nothing calls mimalloc by name: it must stay linked all the same, and
    # before the C library, for its malloc to be the one every library uses.
    target_link_libraries(${cible} PRIVATE -Wl,--push-state,--no-as-needed mimalloc -Wl,--pop-state)
    # Its operator new would end the program when memory runs out; GLib's
    # slice allocator would stand between GMime and it.
    target_sources(${cible} PRIVATE ${PROJECT_SOURCE_DIR}/esd/operateur_new.cpp
      ${PROJECT_SOURCE_DIR}/parsing/allocation_glib.cpp)
    target_link_libraries(${cible} PRIVATE PkgConfig::GLIB)
  endif()
endfunction()
