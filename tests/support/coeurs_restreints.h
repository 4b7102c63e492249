// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sched.h>

namespace test {

// The calling thread confined to the first `nombre` processors it may run on,
// as `taskset` confines a program on a small machine, until the end of the
// scope, whatever ends it.
class CoeursRestreints {
public:
    explicit CoeursRestreints(int nombre)
    {
        CPU_ZERO(&avant_);
        CPU_ZERO(&restreints_);
        ::sched_getaffinity(0, sizeof avant_, &avant_);
        for (int coeur = 0; coeur < CPU_SETSIZE && CPU_COUNT(&restreints_) < nombre; ++coeur)
            if (CPU_ISSET(coeur, &avant_))
                CPU_SET(coeur, &restreints_);
        applique_ = ::sched_setaffinity(0, sizeof restreints_, &restreints_) == 0;
    }
    CoeursRestreints(const CoeursRestreints&) = delete;
    CoeursRestreints& operator=(const CoeursRestreints&) = delete;
    ~CoeursRestreints()
    {
        if (applique_)
            ::sched_setaffinity(0, sizeof avant_, &avant_);
    }

    bool applique() const { return applique_; }
    // The processors allowed before, and now.
    int avant() const { return CPU_COUNT(&avant_); }
    int nombre() const { return CPU_COUNT(&restreints_); }

private:
    cpu_set_t avant_;
    cpu_set_t restreints_;
    bool applique_ = false;
};

}  // namespace test
