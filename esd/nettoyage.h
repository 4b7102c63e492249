#pragma once

#include <string>

namespace esd {

// Makes a text taken from a message usable as a file or folder name:
// angle brackets become parentheses; " : / \ ? * | are deleted.
std::string OteCaractIllegaux(const std::string& s);

// Blanks are the bytes 0 to 32.
bool EstBlanc(char c);
std::string OteBlancsDebut(const std::string& s);
std::string OteBlancs(const std::string& s);

} // namespace esd
