// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Truth vectors of large tables and equivalence past the table by the solver.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/QdEquivalence.h"
#include "analysis/QdTruthVector.h"
#include "parser/QdParser.h"

namespace qd {
namespace {

std::string Name(int i) {
  std::string name = "v"; // no keyword begins with v
  for (int k = i;; k /= 26) {
    name += static_cast<char>('a' + k % 26);
    if (k < 26)
      return name;
  }
}

// A random formula with `leaves` leaves over `variables` names, each used,
// joined by every binary operator into a tree of random shape.
std::string RandomFormula(std::mt19937& random, int variables, int leaves) {
  std::vector<std::string> parts;
  for (int i = 0; i < leaves; ++i)
    parts.push_back(Name(i < variables ? i : static_cast<int>(random() % variables)));
  std::shuffle(parts.begin(), parts.end(), random);
  static const char* const Ops[] = {" & ", " | ", " xor ", " -> ", " = "};
  while (parts.size() > 1) {
    const std::size_t i = random() % (parts.size() - 1);
    std::string joined = "(" + parts[i] + Ops[random() % 5] + parts[i + 1] + ")";
    if (random() % 5 == 0)
      joined = "!" + joined;
    parts[i] = std::move(joined);
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  return parts[0];
}

// The same function in other words: De Morgan, implication as disjunction,
// xor and equivalence spelled out as sums of products.
class TRewriter final : public TExpressionVisitor {
public:
  explicit TRewriter(const TNames& names) : FNames(names) {}
  std::string Text;
  void VisitBinary(const TBinaryExpression& node) override {
    node.Left->Accept(*this);
    const std::string a = Text;
    node.Right->Accept(*this);
    const std::string b = Text;
    switch (node.Operator) {
    case boOr:
      Text = "!(!" + a + " & !" + b + ")";
      break;
    case boAnd:
      Text = "!(!" + a + " | !" + b + ")";
      break;
    case boXor:
      Text = "(" + a + " & !" + b + " | !" + a + " & " + b + ")";
      break;
    case boEqu:
      Text = "(" + a + " & " + b + " | !" + a + " & !" + b + ")";
      break;
    case boImp:
      Text = "(!" + a + " | " + b + ")";
      break;
    case boNand:
      Text = "(!" + a + " | !" + b + ")";
      break;
    case boNor:
      Text = "!(" + a + " | " + b + ")";
      break;
    }
  }
  void VisitUnary(const TUnaryExpression& node) override {
    node.Operand->Accept(*this);
    Text = "!" + Text;
  }
  void VisitConstant(const TConstantExpression& node) override { Text = node.Value ? "1" : "0"; }
  void VisitVariable(const TVariableExpression& node) override {
    Text = FNames[static_cast<std::size_t>(node.Index)];
  }

private:
  const TNames& FNames;
};

struct TParsedText {
  TNames Names;
  std::unique_ptr<TExpression> Tree;
};

TParsedText ParseText(const std::string& text) {
  TParsedText parsed;
  std::string echo;
  ParseExpression(text, parsed.Names, parsed.Tree, {}, echo);
  return parsed;
}

void TruthVector(benchmark::State& state) {
  const auto variables = static_cast<int>(state.range(0));
  std::mt19937 random(42);
  TParsedText parsed =
      ParseText(RandomFormula(random, variables, static_cast<int>(state.range(1))));
  const TBitSlicedProgram program(*parsed.Tree, variables);
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeTruthVector(program));
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(std::uint64_t{1} << variables) *
                                                    static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}
// {variables, leaves}: a binary tree of L leaves has 2L - 1 nodes.
BENCHMARK(TruthVector)
    ->Args({20, 500})
    ->Args({30, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void SatEquivalence(benchmark::State& state) {
  std::mt19937 random(42);
  TParsedText first = ParseText(RandomFormula(random, 300, static_cast<int>(state.range(0))));
  TRewriter rewriter(first.Names);
  first.Tree->Accept(rewriter);
  TParsedText second = ParseText(rewriter.Text);
  bool equivalent = false;
  for (auto _ : state) {
    const auto c = Compare(*first.Tree, first.Names, *second.Tree, second.Names);
    equivalent = c->Equivalent;
  }
  state.counters["equivalent"] = equivalent;
}
// 1500 leaves: a first formula of about 3,000 nodes.
BENCHMARK(SatEquivalence)->Arg(1500)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qd
