#pragma once

#include <string>

namespace parsing {

// Writes the answer text file of a stored message: its header and plain-text
// lines, decoded, up to the HTML version of the body. True when the file
// already existed or was written in full from a message read without error.
bool EmlToTxt(const std::string& EmlFile, const std::string& TxtFile);

} // namespace parsing
