// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace test {

// A fresh folder for one test, removed with everything in it afterwards.
class DossierTemporaire {
public:
    DossierTemporaire();
    ~DossierTemporaire();
    DossierTemporaire(const DossierTemporaire&) = delete;
    DossierTemporaire& operator=(const DossierTemporaire&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }
    std::string operator/(const std::string& nom) const { return (chemin_ / nom).string(); }

private:
    std::filesystem::path chemin_;
};

void EcritOctets(const std::string& chemin, const std::string& octets);
std::string LitOctets(const std::string& chemin);

// The fixture folder `nom` beside the tests.
std::string Fixture(const std::string& nom);

}  // namespace test
