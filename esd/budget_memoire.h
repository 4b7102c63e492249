// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory shared by threads that each need a large, known amount for a while
// (decoding a message takes several times its size): a thread waits until
// its part fits, and a part larger than the whole budget is taken alone, so
// that the total stays below the budget plus the largest part.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace esd {

class BudgetMemoire {
public:
    explicit BudgetMemoire(std::uint64_t plafond) : plafond_(plafond) {}

    // Held until destroyed.
    class Part {
    public:
        Part(BudgetMemoire& budget, std::uint64_t octets);
        Part(const Part&) = delete;
        Part& operator=(const Part&) = delete;
        ~Part();

    private:
        BudgetMemoire& budget_;
        std::uint64_t octets_;
    };

    std::uint64_t pris() const;

private:
    mutable std::mutex verrou_;
    std::condition_variable libere_;
    const std::uint64_t plafond_;
    std::uint64_t pris_ = 0;
};

}  // namespace esd
