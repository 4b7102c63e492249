// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/base64.h"

#include <cstdint>

namespace esd {

namespace {

std::string Encode(std::string_view octets, const char* alphabet, bool remplit)
{
    std::string code;
    for (std::size_t i = 0; i < octets.size(); i += 3) {
        const std::size_t reste = octets.size() - i;
        std::uint32_t bloc = std::uint32_t{static_cast<std::uint8_t>(octets[i])} << 16;
        if (reste > 1)
            bloc |= std::uint32_t{static_cast<std::uint8_t>(octets[i + 1])} << 8;
        if (reste > 2)
            bloc |= std::uint32_t{static_cast<std::uint8_t>(octets[i + 2])};
        code += alphabet[(bloc >> 18) & 63];
        code += alphabet[(bloc >> 12) & 63];
        if (reste > 1)
            code += alphabet[(bloc >> 6) & 63];
        else if (remplit)
            code += '=';
        if (reste > 2)
            code += alphabet[bloc & 63];
        else if (remplit)
            code += '=';
    }
    return code;
}

}  // namespace

std::string Base64(std::string_view octets)
{
    return Encode(octets, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", true);
}

std::string Base64Url(std::string_view octets)
{
    return Encode(octets, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", false);
}

}  // namespace esd
