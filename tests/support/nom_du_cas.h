// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name of a parameterized test case: its table row's own `nom`, so that a
// failure can be named, compared and run again.

#include <gtest/gtest.h>

#include <string>

namespace test {

template <typename Cas> std::string NomDuCas(const testing::TestParamInfo<Cas>& info)
{
    return info.param.nom;
}

}  // namespace test
