// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "esd/base64.h"

namespace {

// RFC 4648, section 10, and the URL alphabet's two letters.
TEST(Base64, GivesTheRfcsVectorsInBothAlphabets)
{
    const std::pair<const char*, const char*> vecteurs[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [clair, code] : vecteurs) {
        EXPECT_EQ(esd::Base64(clair), code) << clair;
        std::string sansRemplissage = code;
        std::erase(sansRemplissage, '=');
        EXPECT_EQ(esd::Base64Url(clair), sansRemplissage) << clair;
    }
    // The bytes FB FF split into 111110, 111111 and 1111 filled up with 00, that is 62, 63 and 60:
    // the first two are the values whose letters differ between the alphabets, the third is "8" in
    // both.
    EXPECT_EQ(esd::Base64("\xfb\xff"), "+/8=");
    EXPECT_EQ(esd::Base64Url("\xfb\xff"), "-_8");
}

}  // namespace
