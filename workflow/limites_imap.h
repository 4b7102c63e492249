// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a mail server may send before it is taken for a hostile or failing
// one: every answer is bounded by what was asked, and must arrive at a floor
// rate.

#include <cstddef>
#include <cstdint>

namespace workflow {

// Largest message downloaded; a larger one stays on the server and is named
// in the report.
inline constexpr std::uint64_t TailleMaxMessageImap = 64ull << 20;

// A response's deadline grows by a second for each DebitPlancher bytes
// received, beyond the delay allowed for silence.
inline constexpr std::uint64_t DebitPlancher = 4 << 10;

// Folders of one account, and the longest name kept (longer ones cannot name
// a local copy anyway).
inline constexpr std::size_t DossiersMaxCompte = 10000;
inline constexpr std::size_t NomMaxDossier = 1000;
// Messages of one folder, whatever its announced size.
inline constexpr std::size_t MessagesMaxDossier = 2000000;

// Bytes an answer may hold beyond what was asked: status lines, flags the
// server adds, one message's framing.
inline constexpr std::uint64_t MargeReponse = 1 << 20;
inline constexpr std::uint64_t OctetsParMessageListe = 512;
inline constexpr std::uint64_t OctetsParMessageTelecharge = 1024;

}  // namespace workflow
