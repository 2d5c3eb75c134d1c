#pragma once

#include <array>

// One interface text in Swedish and its English counterpart, both UTF-8.
struct TextPair
{
    const char* swedish;
    const char* english;
};

constexpr int numTextPairs = 150;

// The whole Swedish-to-English table, grouped by where the texts appear.
// Keys compare byte for byte: case, accents and whitespace all count.
const std::array<TextPair, numTextPairs>& textPairs();
