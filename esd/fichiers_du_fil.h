// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace esd {

// ThreadSanitizer keeps one table of open files for every thread: with tables
// of their own, two threads' handles of one number would look to it like a
// race on one file. Its build keeps the shared table, which the reading code
// works with anyway (the system may refuse the copy).
#if defined(__SANITIZE_THREAD__)
#define ESD_SOUS_THREADSANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ESD_SOUS_THREADSANITIZER 1
#endif
#endif
#ifdef ESD_SOUS_THREADSANITIZER
inline constexpr bool TablesDeFichiersParFil = false;
#else
inline constexpr bool TablesDeFichiersParFil = true;
#endif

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
