// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exit statuses scripts rely on, as the man page gives them.

namespace cli {

constexpr int SortieReussie = 0;
// Nothing could be done: a folder missing or unusable, a file not written, a
// mail server that gave nothing.
constexpr int SortieErreur = 1;
constexpr int SortieUsage = 2;
// Done, but some messages could not be read whole, downloaded or their
// answers written: the next collection tries them again.
constexpr int SortieIncomplete = 3;

}  // namespace cli
