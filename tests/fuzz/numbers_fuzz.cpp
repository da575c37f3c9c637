// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the number rule over any text, and numbers written then read back.
#include "startup/numbers.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto number = input.ConsumeIntegral<std::int16_t>();
    if (startup::ReadNumber(startup::NumberText(number)) != number)
        std::abort();
    const std::string text = input.ConsumeRemainingBytesAsString();
    const double value = startup::LeadingNumber(text);
    if (startup::ToInt16(value) != startup::ReadNumber(text))
        std::abort();
    return 0;
}
