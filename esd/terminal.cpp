// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace esd {

namespace {

// The terminal's settings before the echo was turned off, for a signal that
// ends the program meanwhile (Ctrl-C): no shell restores them by itself.
termios ReglagesAvant{};
constexpr int SignauxDeFin[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The signal stays blocked while its handler runs, so the raise takes effect on return, by then
// with the default action: the process still dies of that signal.
void RetablitPuisTermine(int signal)
{
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &ReglagesAvant);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

std::optional<std::string> DemandeSansEcho(const std::string& invite)
{
    termios avant{};
    if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &avant) != 0)
        return std::nullopt;
    termios sansEcho = avant;
    sansEcho.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::cerr << invite << std::flush;
    // Saved before the handlers go in: a signal arriving between the two would otherwise put back
    // zeroed settings.
    ReglagesAvant = avant;
    struct sigaction retablissement {};
    retablissement.sa_handler = RetablitPuisTermine;
    sigemptyset(&retablissement.sa_mask);
    struct sigaction anciens[std::size(SignauxDeFin)];
    for (std::size_t i = 0; i < std::size(SignauxDeFin); ++i)
        ::sigaction(SignauxDeFin[i], &retablissement, &anciens[i]);
    std::string ligne;
    bool lue = false;
    // TCSAFLUSH also drops what was typed before the echo went off.
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sansEcho) == 0) {
        lue = static_cast<bool>(std::getline(std::cin, ligne));
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &avant);
        // The user's Enter was not echoed either, so the cursor is still on the prompt's line.
        std::cerr << '\n';
    }
    for (std::size_t i = 0; i < std::size(SignauxDeFin); ++i)
        ::sigaction(SignauxDeFin[i], &anciens[i], nullptr);
    // End of input or a refused setting gives nothing, whereas Enter alone gives an empty string.
    if (!lue)
        return std::nullopt;
    return ligne;
}

}  // namespace esd
