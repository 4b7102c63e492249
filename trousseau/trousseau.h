// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Passwords of mail accounts in the desktop's keyring (Secret Service, through
// QtKeychain), for the window and talvorin-cli alike: nowhere else, never in a
// file, a log or a command line.

#include <string>

namespace trousseau {

enum class Etat {
    Fait,
    // No entry for this account.
    Absent,
    // No keyring on this session (no D-Bus session, no Secret Service), or it
    // refused: the caller asks for the password each time. A keyring slow
    // to answer because its own window is open before the user is waited
    // for, not told Indisponible.
    Indisponible,
};

struct Lecture {
    Etat etat = Etat::Absent;
    std::string motDePasse;
};

// Whether passwords can be kept on this session: a session bus that is
// there (none is started for the asking) with a Secret Service or KDE's
// wallet on it or startable from it. Asked without any prompt, and cheaply:
// asked again whenever the user acts, a keyring started later is found.
bool Disponible();

// Whether a password is kept for the account, known without unlocking the
// keyring, so without a prompt.
bool MotDePasseEnregistre(const std::string& compte);

// `compte` is the account's key (USER@HOST:PORT), named in the entry's label
// ("Talvorin — USER@HOST:PORT"); an entry kept under the label "Talvorin"
// alone is read still, and moved to its own label. Once the keyring has
// refused (its unlocking cancelled, say), it is not asked again while the
// process runs: Indisponible at once. A keyring missing is asked again.
Lecture LisMotDePasse(const std::string& compte);
Etat EnregistreMotDePasse(const std::string& compte, const std::string& motDePasse);
Etat EffaceMotDePasse(const std::string& compte);

}  // namespace trousseau
