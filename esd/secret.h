// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A password leaves as few traces in memory as the program can manage: each
// copy of ours is wiped once used, the environment's is wiped as it is read,
// and a process that holds one leaves no core dump.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace esd {

// Overwrites the text's bytes, then empties it.
void EffaceSecret(std::string& secret);

// The variable's value, its bytes in the environment wiped and the variable
// removed; nothing when it is not set.
std::optional<std::string> PrendsVariableSecrete(const char* nom);

// Wipes every copy of these texts found in the process's writable memory,
// the libraries' buffers included (libcurl keeps the login line it sent as
// long as the connection lasts), then the texts themselves. Texts shorter
// than 8 bytes are left alone: they might match something else.
void EffaceDeLaMemoire(std::vector<std::string>& secrets);

// The texts that a SASL PLAIN or LOGIN exchange puts in memory for this
// user and password, in base64, the password itself first.
std::vector<std::string> FormesDuMotDePasse(const std::string& utilisateur, const std::string& motDePasse);

// For libraries that allocate through the program (libcurl): every block they
// free is wiped first, whatever it held.
void* AlloueEfface(std::size_t taille);
void LibereEfface(void* bloc);
void* RealloueEfface(void* bloc, std::size_t taille);
char* DupliqueEfface(const char* texte);
void* AlloueZeroEfface(std::size_t nombre, std::size_t taille);

}  // namespace esd
