// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file that only grows, line after line, each line on the disk before
// ajoute() returns: what it says survives a crash or a kill at any point.
// One process at a time holds it.

#include <string>
#include <string_view>

namespace esd {

class Journal {
public:
    Journal() = default;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    ~Journal();

    enum class Ouverture { Ouvert, Impossible, DejaPris };
    // Creates the file when missing; DejaPris while another holds it.
    Ouverture ouvre(const std::string& chemin);
    // Its content as it stood when opened; a last line left half-written by
    // a crash is not part of it.
    const std::string& contenu() const { return contenu_; }
    // Writes `ligne` and a line break, and waits for the disk.
    bool ajoute(std::string_view ligne);

private:
    int handle_ = -1;
    std::string contenu_;
};

}  // namespace esd
