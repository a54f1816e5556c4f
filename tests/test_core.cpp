#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/QdCore.h"

namespace qd {
namespace {

// Records which visit ran, on which node.
class TRecorder final : public TExpressionVisitor {
public:
  void VisitBinary(TBinaryExpression& node) override { Log("binary", &node); }
  void VisitUnary(TUnaryExpression& node) override { Log("unary", &node); }
  void VisitConstant(TConstantExpression& node) override { Log("constant", &node); }
  void VisitVariable(TVariableExpression& node) override { Log("variable", &node); }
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

TEST(Core, FactoriesStoreTheirArgumentsAndZeroTheLayout) {
  auto left = NewVariable(7);
  auto right = NewConstant(true);
  const TExpression* l = left.get();
  const TExpression* r = right.get();
  auto node = NewBinary(boImp, std::move(left), std::move(right));
  auto& binary = dynamic_cast<TBinaryExpression&>(*node);
  EXPECT_EQ(binary.Operator, boImp);
  EXPECT_EQ(binary.Left.get(), l);
  EXPECT_EQ(binary.Right.get(), r);
  EXPECT_EQ(dynamic_cast<TVariableExpression&>(*binary.Left).Index, 7);
  EXPECT_TRUE(dynamic_cast<TConstantExpression&>(*binary.Right).Value);
  for (const TExpression* n : {static_cast<const TExpression*>(node.get()), l, r}) {
    EXPECT_EQ(n->LeftWidth, 0);
    EXPECT_EQ(n->RightWidth, 0);
    EXPECT_EQ(n->Levels, 0);
  }
  auto unary = NewUnary(0, NewConstant(false));
  EXPECT_EQ(dynamic_cast<TUnaryExpression&>(*unary).Operator, 0);
}

// A leaf that logs its own destruction, to watch the freeing order.
std::vector<int>* DestroyLog = nullptr;
class TProbe final : public TExpression {
public:
  explicit TProbe(int id) : Id(id) {}
  ~TProbe() override { DestroyLog->push_back(Id); }
  void Accept(TExpressionVisitor&) override {}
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

} // namespace
} // namespace qd
