// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace esd {

// While it lives, what is written on the standard error goes nowhere: for a
// library that reports its failures there, in its own words, when the
// program tells the user itself.
class SortieErreurMuette {
public:
    SortieErreurMuette();
    ~SortieErreurMuette();
    SortieErreurMuette(const SortieErreurMuette&) = delete;
    SortieErreurMuette& operator=(const SortieErreurMuette&) = delete;

private:
    int sauvegarde_ = -1;
};

}  // namespace esd
