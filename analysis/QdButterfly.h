// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every pair of table words whose row numbers differ in one bit, visited in
// two sweeps over memory whatever the number of variables: the Zhegalkin
// transform and the monotony check touch each pair once, and a 30-variable
// table is read twice instead of once per variable.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

#include "analysis/QdTruthVector.h"

namespace qd {

// Words one part of the first sweep works on together: 256 KB, within the cache.
inline constexpr std::size_t ButterflyBlockWords = std::size_t{1} << 15;

// Calls inBlock(firstWord, count) for every block of words, which handles the
// bits within a word and says whether the block's pairs are wanted, and
// pairs(lowWord, low, high, count, p) for runs of pairs of words: low[i] is
// words[lowWord + i] and high[i] the word 2^(p - 6) after it, whose rows
// differ in bit p (>= 6). The first sweep takes the bits within a block, the
// second the bits above it, a column of short runs at a time; two threads
// never share a word. For one word the bits come low to high. Progress is the
// share of both sweeps; false when stopped.
template <class TWord, class TInBlock, class TPairs>
bool ForEachWordPair(std::span<TWord> words, const TWorkControl& control, TInBlock&& inBlock,
                     TPairs&& pairs) {
  const std::size_t size = words.size();
  const std::size_t block = std::min(size, ButterflyBlockWords);
  const std::size_t blocks = size / block;
  const std::int32_t blockBits = std::countr_zero(block);
  auto sweep = [&](double from, double share) {
    TWorkControl part{control.Stop, {}};
    if (control.Progress)
      part.Progress = [&, from, share](double f) { control.Progress(from + share * f); };
    return part;
  };
  auto run = [&](std::size_t low, std::size_t apart, std::size_t count, std::int32_t p) {
    pairs(low, &words[low], &words[low + apart], count, p);
  };
  const bool inBlocks = ForEachPart(blocks, sweep(0, blocks > 1 ? 0.5 : 1), [&](std::uint64_t b) {
    const std::size_t first = b * block;
    if (!inBlock(first, block))
      return;
    // Strides under a cell of eight words go a cell at a time, unrolled: a
    // loop over runs of one or two words is all overhead.
    constexpr std::size_t Cell = 8;
    const std::size_t cell = block >= Cell ? Cell : 1;
    for (std::size_t c = first; cell == Cell && c < first + block; c += Cell)
      for (std::size_t stride = 1; stride < Cell; stride *= 2)
        for (std::size_t low = c; low < c + Cell; low += 2 * stride)
          run(low, stride, stride, 6 + std::countr_zero(stride));
    for (std::size_t stride = cell; stride < block; stride *= 2)
      for (std::size_t low = first; low < first + block; low += 2 * stride)
        run(low, stride, stride, 6 + std::countr_zero(stride));
  });
  if (!inBlocks || blocks == 1)
    return inBlocks;
  // A column: the same short run of every block, together in the cache, its
  // words on as few pages as the cache has room for.
  const std::size_t count = std::min<std::size_t>(block, 64);
  return ForEachPart(block / count, sweep(0.5, 0.5), [&](std::uint64_t column) {
    for (std::size_t stride = 1; stride < blocks; stride *= 2)
      for (std::size_t b = 0; b < blocks; b += 2 * stride)
        for (std::size_t j = b; j < b + stride; ++j)
          run(j * block + column * count, stride * block, count,
              6 + blockBits + std::countr_zero(stride));
  });
}

} // namespace qd
