// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace esd {

// Turns echo off, reads one line, then puts the saved settings back whether or not the read
// succeeded.
std::optional<std::string> DemandeSansEcho(const std::string& invite)
{
    termios avant{};
    if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &avant) != 0)
        return std::nullopt;
    termios sansEcho = avant;
    sansEcho.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::cerr << invite << std::flush;
    // TCSAFLUSH also drops unread keys typed before echo went off.
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sansEcho) != 0)
        return std::nullopt;
    std::string ligne;
    const bool lue = static_cast<bool>(std::getline(std::cin, ligne));
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &avant);
    // Enter was not echoed either, so the prompt's line is still open.
    std::cerr << '\n';
    if (!lue)
        return std::nullopt;
    return ligne;
}

}  // namespace esd
