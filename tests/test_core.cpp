// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/QdCore.h"

namespace qd {
namespace {

// Records which visit ran, on which node.
class TRecorder final : public TExpressionVisitor {
public:
  void VisitBinary(const TBinaryExpression& node) override { Log("binary", &node); }
  void VisitUnary(const TUnaryExpression& node) override { Log("unary", &node); }
  void VisitConstant(const TConstantExpression& node) override { Log("constant", &node); }
  void VisitVariable(const TVariableExpression& node) override { Log("variable", &node); }
  std::vector<std::string> Calls;
  std::vector<const TExpression*> Nodes;

private:
  void Log(const char* what, const TExpression* node) {
    Calls.push_back(what);
    Nodes.push_back(node);
  }
};

TEST(Core, AcceptCallsOnlyTheMatchingVisitOnceWithoutDescending) {
  struct Case {
    const char* name;
    std::unique_ptr<TExpression> node;
  };
  std::vector<Case> cases;
  cases.push_back({"binary", NewBinary(boAnd, NewVariable(0), NewVariable(1))});
  cases.push_back({"unary", NewUnary(0, NewConstant(true))});
  cases.push_back({"constant", NewConstant(false)});
  cases.push_back({"variable", NewVariable(3)});
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRecorder recorder;
    c.node->Accept(recorder);
    ASSERT_EQ(recorder.Calls.size(), 1u);
    EXPECT_EQ(recorder.Calls[0], c.name);
    EXPECT_EQ(recorder.Nodes[0], c.node.get());
  }
}

TEST(Core, FactoriesStoreTheirArguments) {
  auto left = NewVariable(7);
  auto right = NewConstant(true);
  const TExpression* l = left.get();
  const TExpression* r = right.get();
  auto node = NewBinary(boImp, std::move(left), std::move(right));
  auto& binary = dynamic_cast<const TBinaryExpression&>(*node);
  EXPECT_EQ(binary.Operator, boImp);
  EXPECT_EQ(binary.Left.get(), l);
  EXPECT_EQ(binary.Right.get(), r);
  EXPECT_EQ(dynamic_cast<const TVariableExpression&>(*binary.Left).Index, 7);
  EXPECT_TRUE(dynamic_cast<const TConstantExpression&>(*binary.Right).Value);
  auto unary = NewUnary(0, NewConstant(false));
  EXPECT_EQ(dynamic_cast<const TUnaryExpression&>(*unary).Operator, 0);
}

// A leaf that logs its own destruction, to watch the freeing order.
std::vector<int>* DestroyLog = nullptr;
class TProbe final : public TExpression {
public:
  explicit TProbe(int id) : Id(id) {}
  ~TProbe() override { DestroyLog->push_back(Id); }
  void Accept(TExpressionVisitor&) const override {}
  int Id;
};

TEST(Core, FreeingTheRootFreesEveryNodeLeftBeforeRight) {
  std::vector<int> log;
  DestroyLog = &log;
  {
    // not (1 and not 2), then (3 or 4)
    auto tree =
        NewBinary(boOr,
                  NewUnary(0, NewBinary(boAnd, std::make_unique<TProbe>(1),
                                        NewUnary(0, std::make_unique<TProbe>(2)))),
                  NewBinary(boXor, std::make_unique<TProbe>(3), std::make_unique<TProbe>(4)));
  }
  DestroyLog = nullptr;
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
}

// A chain "v(base) and v(base+1) and ..." of the given length.
std::unique_ptr<TExpression> Chain(std::int32_t base, std::int32_t length) {
  std::unique_ptr<TExpression> tree = NewVariable(base);
  for (std::int32_t i = 1; i < length; ++i)
    tree = i % 3 ? NewBinary(boAnd, std::move(tree), NewVariable(base + i))
                 : NewBinary(boAnd, std::move(tree), NewUnary(0, NewConstant(i % 2)));
  return tree;
}

// Whether tree is exactly Chain(base, length).
bool IsChain(const TExpression* tree, std::int32_t base, std::int32_t length) {
  for (std::int32_t i = length - 1; i > 0; --i) {
    auto* node = dynamic_cast<const TBinaryExpression*>(tree);
    if (node == nullptr || node->Operator != boAnd)
      return false;
    if (i % 3) {
      auto* leaf = dynamic_cast<const TVariableExpression*>(node->Right.get());
      if (leaf == nullptr || leaf->Index != base + i)
        return false;
    } else {
      auto* unary = dynamic_cast<const TUnaryExpression*>(node->Right.get());
      auto* leaf = unary ? dynamic_cast<const TConstantExpression*>(unary->Operand.get()) : nullptr;
      if (leaf == nullptr || leaf->Value != (i % 2 == 1))
        return false;
    }
    tree = node->Left.get();
  }
  auto* first = dynamic_cast<const TVariableExpression*>(tree);
  return first != nullptr && first->Index == base;
}

// Node storage is recycled between threads: trees built on two threads are
// checked and freed on a third while the builders go on building, so a slot
// handed out twice, or lost to a race, shows up as a damaged tree.
TEST(Core, TreesBuiltAndFreedOnDifferentThreadsStayIntact) {
  constexpr std::int32_t Trees = 200, Length = 3000;
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::pair<std::int32_t, std::unique_ptr<TExpression>>> queue;
  auto build = [&](std::int32_t first) {
    for (std::int32_t t = first; t < Trees; t += 2) {
      auto tree = Chain(t * Length, Length);
      auto mine = Chain(-t * Length, Length); // freed here, while the other side frees too
      const bool intact = IsChain(mine.get(), -t * Length, Length);
      const std::lock_guard lock(mutex);
      queue.emplace_back(intact ? t : -1, std::move(tree));
      ready.notify_one();
    }
  };
  std::thread builders[] = {std::thread(build, 0), std::thread(build, 1)};
  std::int32_t damaged = 0;
  for (std::int32_t received = 0; received < Trees; ++received) {
    std::unique_lock lock(mutex);
    ready.wait(lock, [&] { return !queue.empty(); });
    auto [t, tree] = std::move(queue.front());
    queue.pop_front();
    lock.unlock();
    if (t < 0 || !IsChain(tree.get(), t * Length, Length))
      ++damaged;
  }
  for (auto& builder : builders)
    builder.join();
  EXPECT_EQ(damaged, 0);
  // The slots freed on this thread serve a new tree here.
  auto again = Chain(7, 5 * Length);
  EXPECT_TRUE(IsChain(again.get(), 7, 5 * Length));
}

// More nodes alive at once than the node pool holds: the rest come from the
// general heap, and both kinds free and rebuild intact.
TEST(Core, TreesBeyondThePoolStayIntact) {
  constexpr std::int32_t Trees = 300, Length = 3000; // far more than 16 MB of nodes
  for (int round = 0; round < 2; ++round) {
    std::vector<std::unique_ptr<TExpression>> trees;
    for (std::int32_t t = 0; t < Trees; ++t)
      trees.push_back(Chain(t * Length, Length));
    std::int32_t damaged = 0;
    for (std::int32_t t = 0; t < Trees; ++t)
      damaged += IsChain(trees[t].get(), t * Length, Length) ? 0 : 1;
    EXPECT_EQ(damaged, 0) << "round " << round;
  }
}

} // namespace
} // namespace qd
