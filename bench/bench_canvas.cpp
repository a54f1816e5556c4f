// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a full-screen mask into the diagram's colours: the mask drawn with
// SRCINVERT (and SRCCOPY for comparison), and the DSTINVERT pass over the bitmap.
#include <benchmark/benchmark.h>

#include <random>

#include "surface/QdCanvas.h"
#include "venn/QdCombiner.h"

namespace {

constexpr int Width = 1920, Height = 1080;

// Three overlapping circles, as the diagram has them: long runs of equal
// words, mixed words only along the circle edges.
void ThreeCircles(qd::TMask& mask) {
  qd::TMask other(Width, Height);
  mask.FillDisc(760, 420, 330);
  other.FillDisc(1160, 420, 330);
  mask.Apply(qd::moAnd, other); // black is true: AND of the bits is the union of the discs
  other.FillDisc(960, 720, 330);
  mask.Apply(qd::moAnd, other);
}

// Every word mixed: the slow path throughout.
void Noise(qd::TMask& mask) {
  std::mt19937_64 random(1);
  for (int y = 0; y < mask.Height(); ++y)
    for (int k = 0; k < mask.WordsPerRow(); ++k)
      mask.Row(y)[k] = random();
}

void DrawMask(benchmark::State& state, void (*fill)(qd::TMask&), qd::TCopyMode mode) {
  qd::TMask mask(Width, Height);
  fill(mask);
  qd::TBitmap bitmap(Width, Height);
  qd::TCanvas& canvas = bitmap.Canvas();
  canvas.SetBrushColor(QColor(80, 80, 0));
  canvas.FillRect({0, 0, Width, Height});
  canvas.SetCopyMode(mode);
  for (auto _ : state) {
    canvas.Draw(0, 0, mask);
    benchmark::DoNotOptimize(bitmap.Image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * Width * Height);
}

void BM_MaskSrcInvertCircles(benchmark::State& state) {
  DrawMask(state, ThreeCircles, qd::cmSrcInvert);
}
void BM_MaskSrcInvertNoise(benchmark::State& state) { DrawMask(state, Noise, qd::cmSrcInvert); }
void BM_MaskSrcCopyCircles(benchmark::State& state) {
  DrawMask(state, ThreeCircles, qd::cmSrcCopy);
}

void BM_DstInvertWholeBitmap(benchmark::State& state) {
  qd::TBitmap bitmap(Width, Height);
  qd::TCanvas& canvas = bitmap.Canvas();
  canvas.SetCopyMode(qd::cmDstInvert);
  for (auto _ : state) {
    canvas.CopyRect({0, 0, Width, Height}, bitmap.Image(), {0, 0, Width, Height});
    benchmark::DoNotOptimize(bitmap.Image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * Width * Height);
}

BENCHMARK(BM_MaskSrcInvertCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskSrcInvertNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskSrcCopyCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DstInvertWholeBitmap)->Unit(benchmark::kMillisecond);

} // namespace
