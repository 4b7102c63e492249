// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz {

// The input written to a file of its own, removed afterwards.
class FichierFuzz {
public:
    explicit FichierFuzz(const std::string& octets)
    {
        // mkstemp puts the unique name over the X's in place, so this must be a writable array,
        // and chemin_ is copied from it afterwards.
        char modele[] = "/tmp/talvorin-fuzz-XXXXXX";
        const int handle = ::mkstemp(modele);
        // A short write aborts too, as the target would otherwise test only part of the input.
        if (handle < 0 || ::write(handle, octets.data(), octets.size()) != static_cast<ssize_t>(octets.size()))
            std::abort();
        ::close(handle);
        chemin_ = modele;
    }
    ~FichierFuzz() { ::unlink(chemin_.c_str()); }
    FichierFuzz(const FichierFuzz&) = delete;
    FichierFuzz& operator=(const FichierFuzz&) = delete;

    const std::string& chemin() const { return chemin_; }

private:
    std::string chemin_;
};

}  // namespace fuzz
