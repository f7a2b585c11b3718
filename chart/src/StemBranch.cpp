#include "zorvane/StemBranch.h"
#include "zorvane/HiddStem.h"

namespace zorvane {
namespace {

// Floored remainder: the lookups only ever see 0..59, where this is the plain remainder,
// but it keeps any other count on the cycle instead of indexing outside the tables.
constexpr std::int16_t Cycle(std::int16_t n, std::int16_t m) noexcept {
    const int r = n % m;
    return static_cast<std::int16_t>(r < 0 ? r + m : r);
}

// Hidden stems of each branch, in the order the chart has always listed them.
constexpr std::array<HiddenStems, 12> HiddenStemTable{{
    {"Yin Water ", "", ""},
    {" Yin Earth  ", "Yin Metal ", "Yin Water "},
    {"Yang Wood ", "Yang Fire ", "Yang Earth "},
    {"Yin Wood ", "", ""},
    {"Yang Earth ", "Yin Wood ", "Yin Water "},
    {"Yang Fire ", "Yang Earth ", "Yang Metal "},
    {"Yin Fire ", " Yin Earth  ", ""},
    {" Yin Earth  ", "Yin Fire ", "Yin Wood "},
    {"Yang Metal ", "Yang Water ", "Yang Earth "},
    {"Yin Metal ", "", ""},
    {"Yang Earth ", "Yin Metal ", "Yin Fire "},
    {"Yang Water ", "Yang Wood ", ""},
}};

}  // namespace

StemResult GetStem(std::int16_t n) noexcept {
    const std::int16_t stem = Cycle(n, 10);
    return {stem, StemLabels[static_cast<std::size_t>(stem)]};
}

std::int16_t GetBranch(std::int16_t n) noexcept { return Cycle(n, 12); }

std::int16_t StemOffset(std::int16_t governingStem) noexcept {
    // Stems five apart govern alike: 0/5 -> 0, 1/6 -> 2, 2/7 -> 4, 3/8 -> 6, 4/9 -> 8.
    return static_cast<std::int16_t>(2 * Cycle(governingStem, 5));
}

HiddenStems GetHiddenStems(std::int16_t branch) noexcept {
    return HiddenStemTable[static_cast<std::size_t>(Cycle(branch, 12))];
}

}  // namespace zorvane
