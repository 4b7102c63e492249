// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace esd {

// Gives the calling thread a table of open files of its own, a copy of the
// process's: its opens and closes then take no lock that the other threads
// take, and its reads no hold on the file they read, which on a shared table
// every read pays. For a worker thread that opens and closes many files and
// ends soon: what it opens is its own (never handed to another thread), and
// a file that another thread closes meanwhile stays open until it ends. Left
// as it was when the system refuses.
void FichiersPropresAuFil();

// Whether the calling thread is the program's only one, so that no other
// thread can close a file while copies of its table live: a pipe's end
// closed in the window would otherwise reach its reader only once the
// copies end, and a lock or a file written elsewhere stay held as long.
bool SeulFilDuProgramme();

}  // namespace esd
