// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace test {

// Built with a sanitizer, whose own memory and checks hide what some tests
// measure (a process's memory, a core file).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool SousSanitiseur = true;
#elif defined(__has_feature)
inline constexpr bool SousSanitiseur = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
inline constexpr bool SousSanitiseur = false;
#endif

}  // namespace test
