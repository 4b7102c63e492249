// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/budget_memoire.h"

namespace esd {

BudgetMemoire::Part::Part(BudgetMemoire& budget, std::uint64_t octets) : budget_(budget), octets_(octets)
{
    std::unique_lock verrou(budget_.verrou_);
    budget_.libere_.wait(verrou, [&] { return budget_.pris_ == 0 || budget_.pris_ + octets_ <= budget_.plafond_; });
    budget_.pris_ += octets_;
}

BudgetMemoire::Part::~Part()
{
    {
        const std::lock_guard verrou(budget_.verrou_);
        budget_.pris_ -= octets_;
    }
    budget_.libere_.notify_all();
}

std::uint64_t BudgetMemoire::pris() const
{
    const std::lock_guard verrou(verrou_);
    return pris_;
}

}  // namespace esd
