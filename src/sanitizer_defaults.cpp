// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// Only in builds with TINTALEX_SANITIZE: the settings the sanitizers' run-time reads at start.

extern "C" {

// libfaketime is preloaded ahead of the sanitizer's run-time in the end-to-end runs; it wraps
// only the clock, which the sanitizer does not need first.
const char* __asan_default_options() // NOLINT(bugprone-reserved-identifier)
{
    return "verify_asan_link_order=0:detect_leaks=1:"
           "detect_stack_use_after_return=1:check_initialization_order=1";
}

const char* __ubsan_default_options() // NOLINT(bugprone-reserved-identifier)
{
    return "print_stacktrace=1";
}

// Qt's Wayland platform leaves the proxies of keyboards that came and went behind at exit; the
// program never calls the Wayland library itself.
const char* __lsan_default_suppressions() // NOLINT(bugprone-reserved-identifier)
{
    return "leak:libwayland-client.so\n";
}
}
