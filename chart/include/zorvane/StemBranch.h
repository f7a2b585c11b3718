// The sixty-fold cycle: from a cycle number to its heavenly stem and earthly branch.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zorvane {

// The stem labels as the chart shows them in sentences and hidden-stem boxes. The odd
// blanks around " Yin Earth  " are part of the display.
inline constexpr std::array<std::string_view, 10> StemLabels{
    "Yang Wood ",  "Yin Wood ",  "Yang Fire ",  "Yin Fire ",  "Yang Earth ",
    " Yin Earth  ", "Yang Metal ", "Yin Metal ", "Yang Water ", "Yin Water ",
};

struct StemResult {
    std::int16_t Stem;
    std::string_view Label;
};

// n is a cycle number 0..59 (callers also pass other counts in that range).
StemResult GetStem(std::int16_t n) noexcept;
std::int16_t GetBranch(std::int16_t n) noexcept;

// How far the stems of the hour, month and life pillars are moved by their governing stem.
std::int16_t StemOffset(std::int16_t governingStem) noexcept;

}  // namespace zorvane
