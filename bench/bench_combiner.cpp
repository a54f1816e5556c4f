// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Composition of the truth region, against three yardsticks for the same
// work: evaluating the tree at every pixel, the same block operations done
// with QPainter raster operations on QImages, and a plain memcpy of as many
// bytes as the composition moves.
//
// Every benchmark reports bytes_per_second over the same byte count, the
// composition's traffic (each mask written counts once, each mask read once),
// so the ratios of their times are the ratios that matter. The memcpy moves
// exactly that traffic: it copies half as many bytes, reading and writing
// each once, between two buffers of one mask's size.
//
//   bench_combiner --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "eval/QdEval.h"
#include "venn/QdCombiner.h"

namespace {

using namespace qd;

// A random tree of exactly `nodes` nodes: about one in five a negation, the
// rest binary operators of all kinds over variables and a few constants.
std::unique_ptr<TExpression> RandomTree(std::mt19937& random, int nodes, int variables) {
  if (nodes <= 1) {
    if (random() % 16 == 0) {
      return NewConstant(random() % 2 != 0);
    }
    return NewVariable(static_cast<std::int32_t>(random() % static_cast<unsigned>(variables)));
  }
  if (nodes == 2 || random() % 5 == 0) {
    return NewUnary(0, RandomTree(random, nodes - 1, variables));
  }
  const int rest = nodes - 1;
  const int left = 1 + static_cast<int>(random() % static_cast<unsigned>(rest - 1));
  const auto op = static_cast<TBinaryOperator>(random() % 5);
  auto leftTree = RandomTree(random, left, variables);
  return NewBinary(op, std::move(leftTree), RandomTree(random, rest - left, variables));
}

// Circles on a ring around the middle, as the diagram places them.
TCircles Ring(int count, std::int32_t width, std::int32_t height) {
  TCircles circles;
  const double radius = std::min(width, height) / 4.0;
  for (int i = 0; i < count; ++i) {
    const double angle = 2 * std::numbers::pi * i / count;
    TCircle c;
    c.X = static_cast<std::int32_t>(width / 2 + radius * 0.8 * std::cos(angle));
    c.Y = static_cast<std::int32_t>(height / 2 + radius * 0.8 * std::sin(angle));
    c.Radius = static_cast<std::int32_t>(radius);
    circles.push_back(c);
  }
  return circles;
}

// Whole-mask passes of a composition, as the combiner makes them: the
// constructor's fill writes one mask, a leaf writes one, a binary node reads
// two and writes one. A negation makes no pass of its own: it is folded into
// its operand's write.
class TTrafficCounter final : public TExpressionVisitor {
public:
  std::int64_t Passes = 1;
  void VisitBinary(const TBinaryExpression& node) override {
    node.Left->Accept(*this);
    node.Right->Accept(*this);
    Passes += 3;
  }
  void VisitUnary(const TUnaryExpression& node) override { node.Operand->Accept(*this); }
  void VisitConstant(const TConstantExpression&) override { Passes += 1; }
  void VisitVariable(const TVariableExpression&) override { Passes += 1; }
};

struct TWork {
  std::int32_t Width, Height;
  TNames Names;
  TCircles Circles;
  std::unique_ptr<TExpression> Tree;
  std::int64_t MaskBytes;
  std::int64_t Traffic; // bytes read plus bytes written by one composition
};

TWork MakeWork(const benchmark::State& state) {
  TWork work;
  work.Width = static_cast<std::int32_t>(state.range(0));
  work.Height = static_cast<std::int32_t>(state.range(1));
  const int nodes = static_cast<int>(state.range(2));
  const int circles = static_cast<int>(state.range(3));
  std::mt19937 random(static_cast<unsigned>(nodes * 131 + circles));
  work.Tree = RandomTree(random, nodes, circles);
  work.Circles = Ring(circles, work.Width, work.Height);
  work.Names.assign(static_cast<std::size_t>(circles), "v");
  work.MaskBytes = static_cast<std::int64_t>((work.Width + 63) / 64) * 8 * work.Height;
  TTrafficCounter counter;
  work.Tree->Accept(counter);
  work.Traffic = counter.Passes * work.MaskBytes;
  return work;
}

void Report(benchmark::State& state, const TWork& work) {
  state.SetBytesProcessed(state.iterations() * work.Traffic);
  state.counters["traffic_KiB"] = static_cast<double>(work.Traffic) / 1024;
}

void BM_Combiner(benchmark::State& state) {
  const TWork work = MakeWork(state);
  for (auto _ : state) {
    TPictureCombiner combiner(work.Names, work.Circles, work.Width, work.Height);
    work.Tree->Accept(combiner);
    benchmark::DoNotOptimize(combiner.Mask->Row(0));
    benchmark::ClobberMemory();
  }
  Report(state, work);
}

// The drawn disc's rule, pixel by pixel.
bool InDisc(const TCircle& c, std::int32_t x, std::int32_t y) {
  const std::int64_t k = x - (static_cast<std::int64_t>(c.X) + c.OffsetX);
  const std::int64_t l = y - (static_cast<std::int64_t>(c.Y) + c.OffsetY);
  const std::int64_t r = c.Radius;
  return k * (k + 1) + l * (l + 1) < r * r;
}

void BM_PerPixel(benchmark::State& state) {
  const TWork work = MakeWork(state);
  const auto count = static_cast<std::int32_t>(work.Circles.size());
  for (auto _ : state) {
    TMask mask(work.Width, work.Height);
    for (std::int32_t y = 0; y < work.Height; ++y) {
      for (std::int32_t x = 0; x < work.Width; ++x) {
        std::int32_t row = 0;
        for (std::int32_t i = 0; i < count; ++i) {
          row = row << 1 | (InDisc(work.Circles[static_cast<std::size_t>(i)], x, y) ? 1 : 0);
        }
        TEvaluator evaluator(row, count);
        work.Tree->Accept(evaluator);
        mask.SetPixel(x, y, !evaluator.CurrentValue);
      }
    }
    benchmark::DoNotOptimize(mask.Row(0));
    benchmark::ClobberMemory();
  }
  Report(state, work);
}

// The same composition on 32-bit QImages (raster operations need RGB32),
// Left first and Right on a fresh white image, as a toolkit bitmap would do
// it. Freed images are kept for reuse across compositions, as the masks'
// storage is, so that page faults of new images do not count against it.
using TImagePool = std::vector<std::unique_ptr<QImage>>;

class TQImageCombiner final : public TExpressionVisitor {
public:
  TQImageCombiner(const TCircles& circles, int width, int height, TImagePool& pool)
      : FCircles(circles), FPool(pool) {
    Image = NewImage(width, height);
  }
  ~TQImageCombiner() override { FPool.push_back(std::move(Image)); }
  TQImageCombiner(const TQImageCombiner&) = delete;
  TQImageCombiner& operator=(const TQImageCombiner&) = delete;

  void VisitBinary(const TBinaryExpression& node) override {
    node.Left->Accept(*this);
    std::unique_ptr<QImage> destination = std::move(Image);
    Image = NewImage(destination->width(), destination->height());
    node.Right->Accept(*this);
    {
      QPainter painter(destination.get());
      painter.setCompositionMode(Modes[node.Operator]);
      painter.drawImage(0, 0, *Image);
    }
    FPool.push_back(std::move(Image));
    Image = std::move(destination);
  }
  void VisitUnary(const TUnaryExpression& node) override {
    node.Operand->Accept(*this);
    QPainter painter(Image.get());
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(Image->rect(), Qt::black);
  }
  void VisitConstant(const TConstantExpression& node) override {
    QPainter painter(Image.get());
    painter.fillRect(Image->rect(), node.Value ? Qt::black : Qt::white);
  }
  void VisitVariable(const TVariableExpression& node) override {
    const TCircle& c = FCircles[static_cast<std::size_t>(node.Index)];
    const int r = c.Radius;
    QPainter painter(Image.get());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRect(c.X + c.OffsetX - r, c.Y + c.OffsetY - r, 2 * r, 2 * r));
  }

  std::unique_ptr<QImage> Image;

private:
  std::unique_ptr<QImage> NewImage(int width, int height) {
    std::unique_ptr<QImage> image;
    if (!FPool.empty()) {
      image = std::move(FPool.back());
      FPool.pop_back();
    } else {
      image = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    }
    image->fill(Qt::white);
    return image;
  }

  // Destination = Left, source = Right, black true: the dual bit operations.
  static constexpr QPainter::CompositionMode Modes[5] = {
      QPainter::RasterOp_SourceAndDestination,    // or
      QPainter::RasterOp_SourceOrDestination,     // and
      QPainter::RasterOp_NotSourceXorDestination, // xor
      QPainter::RasterOp_SourceXorDestination,    // equ
      QPainter::RasterOp_SourceAndNotDestination, // imp
  };
  const TCircles& FCircles;
  TImagePool& FPool;
};

void BM_QPainter(benchmark::State& state) {
  const TWork work = MakeWork(state);
  TImagePool pool;
  for (auto _ : state) {
    TQImageCombiner combiner(work.Circles, work.Width, work.Height, pool);
    work.Tree->Accept(combiner);
    benchmark::DoNotOptimize(combiner.Image->constBits());
    benchmark::ClobberMemory();
  }
  Report(state, work);
}

// Copies of one mask's size back and forth between two buffers, so that the
// bytes read plus written equal the composition's traffic and the working
// set is as small as the composition's.
void BM_Memcpy(benchmark::State& state) {
  const TWork work = MakeWork(state);
  const auto size = static_cast<std::size_t>(work.MaskBytes);
  std::vector<char> a(size, 1);
  std::vector<char> b(size, 2);
  const auto bytes = static_cast<std::size_t>(work.Traffic / 2);
  for (auto _ : state) {
    bool forward = true;
    for (std::size_t done = 0; done < bytes; done += size) {
      const std::size_t chunk = std::min(size, bytes - done);
      if (forward) {
        std::memcpy(b.data(), a.data(), chunk);
      } else {
        std::memcpy(a.data(), b.data(), chunk);
      }
      forward = !forward;
      benchmark::ClobberMemory();
    }
  }
  Report(state, work);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "nodes", "circles"});
  for (const auto& [w, h] : {std::pair{632, 378}, {1920, 1080}}) {
    for (const int nodes : {5, 50, 1000}) {
      for (const int circles : {4, 8}) {
        b->Args({w, h, nodes, circles});
      }
    }
  }
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Combiner)->Apply(Sizes);
BENCHMARK(BM_Memcpy)->Apply(Sizes);
BENCHMARK(BM_QPainter)->Apply(Sizes);
BENCHMARK(BM_PerPixel)->Apply(Sizes);

} // namespace
