// SPDX-License-Identifier: GPL-3.0-or-later
// The programs that link mimalloc have GLib take its small blocks from
// malloc instead of its slice allocator, as GLib does by itself from 2.76
// on: GMime makes and frees its objects from every reading thread at once,
// and the slice allocator's magazines cost them about a tenth of the
// collection's time, in locks mimalloc does not need.
//
// GLib sets its allocator up in the initialiser of its own library, before
// any of this program's code runs, and reads no setting after that; an
// entry of the executable's .preinit_array runs before every library's
// initialiser. (An environment variable set there would be lost: the C
// library sets its environment up in its own initialiser.)

#include <glib.h>

namespace {

void SansTranchesGLib(int, char**, char**)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    g_slice_set_config(G_SLICE_CONFIG_ALWAYS_MALLOC, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace

__attribute__((section(".preinit_array"), used)) static void (*const AvantLesBibliotheques)(int, char**, char**)
    = &SansTranchesGLib;
