// SPDX-License-Identifier: GPL-3.0-or-later
// Linked as the programs that collect mail are: GLib was told to take its
// small blocks from malloc before it set its allocator up (told later, it
// refuses and keeps its slice allocator).
#include <glib.h>
#include <gtest/gtest.h>

namespace {

TEST(AllocationGLib, SmallBlocksComeFromMallocFromTheStart)
{
    // From 2.76 on GLib takes them from malloc by itself and says nothing of
    // a setting it no longer has.
    if (!glib_check_version(2, 76, 0))
        GTEST_SKIP() << "GLib " << glib_major_version << "." << glib_minor_version;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    EXPECT_TRUE(g_slice_get_config(G_SLICE_CONFIG_ALWAYS_MALLOC));
    G_GNUC_END_IGNORE_DEPRECATIONS
    gpointer bloc = g_slice_alloc(40);
    EXPECT_NE(bloc, nullptr);
    g_slice_free1(40, bloc);
}

}  // namespace
