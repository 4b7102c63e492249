// SPDX-License-Identifier: GPL-3.0-or-later
// The search for mail folders in a home folder whose Thunderbird profile
// list, preferences and mail store hold any bytes: it ends, and names each
// folder it finds by its program and its account.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "workflow/dossiers_trouves.h"

namespace {

namespace fs = std::filesystem;

void Ecrit(const fs::path& chemin, std::string_view octets)
{
    fs::create_directories(chemin.parent_path());
    std::ofstream(chemin, std::ios::binary).write(octets.data(), static_cast<std::streamsize>(octets.size()));
}

// The input's parts, cut at its NUL bytes; missing parts are empty.
std::string_view Partie(std::string_view& reste)
{
    const std::size_t fin = std::min(reste.find('\0'), reste.size());
    const std::string_view partie = reste.substr(0, fin);
    reste.remove_prefix(std::min(fin + 1, reste.size()));
    return partie;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view reste(reinterpret_cast<const char*>(data), size);
    char modele[] = "/tmp/talvorin-fuzz-XXXXXX";
    if (!::mkdtemp(modele))
        std::abort();
    const fs::path personnel = modele;
    Ecrit(personnel / ".thunderbird/profiles.ini", Partie(reste));
    Ecrit(personnel / ".thunderbird/p/prefs.js", Partie(reste));
    const std::string_view mbox = Partie(reste);
    Ecrit(personnel / ".thunderbird/p/Mail/Local Folders/Inbox", mbox);
    Ecrit(personnel / "Mail/reponses", mbox);
    for (const auto& trouve : workflow::DossiersTrouves(personnel.string())) {
        if (trouve.noms.size() < 2 || trouve.chemin.empty())
            std::abort();
    }
    fs::remove_all(personnel);
    return 0;
}
