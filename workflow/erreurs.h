// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace workflow {

// A file operation that a handler cannot carry out; its text is what the
// user is shown.
class ErreurFichier : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace workflow
