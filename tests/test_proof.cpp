// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The proof checker: every law of the catalogue recognised where it is
// applied inside random formulas, in both directions and with the operands
// of ∧ and ∨ shuffled and regrouped; the named wrong rewrites; no law for a
// step that changes the function; hints that reach the goal; the file and
// the command line's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/QdLaws.h"
#include "analysis/QdProofCheck.h"
#include "analysis/QdProofText.h"
#include "analysis/QdTruthVector.h"
#include "document/QdProofInput.h"

namespace {

using namespace qd;

// A random formula over the variables named first.. (each used once, so
// that it depends on every one: a hole "@" in it always shows through).
class TRandomText {
public:
  // The fixed seed repeats the same formulas on every run with a given standard library, so a
  // failing round can be replayed.
  explicit TRandomText(unsigned seed) : FRandom(seed) {}

  // Builds a formula with the given number of leaves, which must be at least 1. The letters start
  // again at a on every call: three leaves with prefix "x" give xa, xb and xc. With a hole, one
  // leaf becomes "(@)" and takes no letter, so one leaf with a hole is "(@)" alone.
  std::string ReadOnce(const std::string& prefix, int leaves, bool hole) {
    FNext = 0;
    return Build(prefix, leaves, hole);
  }
  // A number from 0 to n - 1. n must be at least 1, since n - 1 wraps round for 0.
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(FRandom);
  }
  // Lends out the same generator, so that shuffles and formulas draw from one repeatable sequence.
  std::mt19937& Random() { return FRandom; }

private:
  // Splits the leaves between two operands and recurses until one leaf is left. The hole is handed
  // to just one of the two sides, which is why "@" occurs once in the finished text.
  std::string Build(const std::string& prefix, int leaves, bool hole) {
    if (leaves <= 1)
      return hole ? "(@)" : prefix + static_cast<char>('a' + FNext++ % 26);
    static const char* const Ops[] = {" & ", " | ", " xor ", " -> ", " = "};
    // Between 1 and leaves - 1, so neither side is empty and the recursion ends. For two leaves
    // Pick(1) is 0 and each side gets one.
    const int left = 1 + static_cast<int>(Pick(static_cast<std::size_t>(leaves - 1)));
    const bool holeLeft = hole && Pick(2) == 0;
    // C++ leaves the order of evaluation of the operands of + open, so the letters need not run
    // from left to right in the text.
    std::string text = "(" + Build(prefix, left, holeLeft) + Ops[Pick(5)] +
                       Build(prefix, leaves - left, hole && !holeLeft) + ")";
    // About a quarter of the compound formulas are negated. The brackets are already in place, so
    // "!" covers the whole of the formula.
    return Pick(4) == 0 ? "!" + text : text;
  }
  std::mt19937 FRandom;
  // Letters handed out since ReadOnce began. Past 26 they would repeat, and the formula would no
  // longer use each variable once.
  int FNext = 0;
};

// Replaces every occurrence of what, going on after the inserted text, so a replacement that
// contains what is not expanded again. what must not be empty: an empty string is found at every
// position and the loop would not end.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// The term written again with the operands of every ∧ and ∨ shuffled and
// regrouped at random: the same formula up to commutativity and associativity.
std::string Shuffled(const TTerm& t, const TNames& names, std::mt19937& random) {
  // Each operand is written in its own brackets, here and below, so the result does not depend on
  // the precedence of the operators.
  if (t.Kind == TTermKind::Not)
    return "!(" + Shuffled(*t.Args[0], names, random) + ")";
  if (t.Args.empty())
    return TermText(t, names);
  std::vector<std::string> parts;
  for (const TTermPtr& a : t.Args)
    parts.push_back("(" + Shuffled(*a, names, random) + ")");
  // Indexed by the distance of the kind from And, so the order here must follow TTermKind from And
  // onwards. A kind added or moved there needs the same change here.
  static const char* const Ops[] = {" & ", " | ", " xor ", " = ", " -> ", " nand ", " nor "};
  const char* op = Ops[static_cast<int>(t.Kind) - static_cast<int>(TTermKind::And)];
  // Only ∧ and ∨ change the order of their operands; a -> b with its operands exchanged would be a
  // different function.
  if (t.Kind == TTermKind::And || t.Kind == TTermKind::Or)
    std::shuffle(parts.begin(), parts.end(), random);
  // Joins a random pair of neighbours until one text is left. From (a), (b), (c), choosing i = 1
  // first gives ((b) & (c)) and then ((a) & ((b) & (c))); choosing 0 first groups to the left.
  // Only neighbours are joined, so the order set above is kept.
  while (parts.size() > 1) {
    // The upper bound is size - 2 because part i + 1 must exist.
    const std::size_t i = std::uniform_int_distribution<std::size_t>(0, parts.size() - 2)(random);
    parts[i] = "(" + parts[i] + op + parts[i + 1] + ")";
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  return parts[0];
}

// Shuffles a formula given as text by way of its term. The extended syntax is used so that nand
// and nor are read as well.
std::string ShuffledText(const std::string& text, std::mt19937& random) {
  const TProofLine line = ParseProofLine(text, 0, TSyntax::Extended);
  EXPECT_TRUE(line.Tree) << text;
  return Shuffled(*FlatTerm(RawTerm(*line.Tree)), line.Names, random);
}

// The law's two sides with A, B, C for operands.
struct TLawCase {
  // Used in failure messages only.
  const char* Name;
  TLaw Law;
  // Capital letters stand for operands and are replaced by random formulas. A letter may occur on
  // one side only, as B does in absorption, where it vanishes from the result.
  const char* From;
  const char* To;
};

// The order of the two sides carries no meaning, as the test tries them both ways. A law with
// several forms has an entry for each, so that a form which stops being recognised is named in the
// failure.
const TLawCase LawCases[] = {
    {"DistributeAnd", TLaw::DistributeAnd, "A & (B | C)", "A & B | A & C"},
    {"DistributeOr", TLaw::DistributeOr, "A | B & C", "(A | B) & (A | C)"},
    {"DeMorganAnd", TLaw::DeMorgan, "!(A & B)", "!A | !B"},
    {"DeMorganOr", TLaw::DeMorgan, "!(A | B)", "!A & !B"},
    {"DoubleNegation", TLaw::DoubleNegation, "!!A", "A"},
    {"IdempotenceAnd", TLaw::Idempotence, "A & A", "A"},
    {"IdempotenceOr", TLaw::Idempotence, "A | A", "A"},
    {"AbsorptionOr", TLaw::Absorption, "A | A & B", "A"},
    {"AbsorptionAnd", TLaw::Absorption, "A & (A | B)", "A"},
    {"GluingOr", TLaw::Gluing, "A & B | A & !B", "A"},
    {"GluingAnd", TLaw::Gluing, "(A | B) & (A | !B)", "A"},
    {"AndOne", TLaw::Constants, "A & 1", "A"},
    {"OrZero", TLaw::Constants, "A | 0", "A"},
    {"AndZero", TLaw::Constants, "A & 0", "0"},
    {"OrOne", TLaw::Constants, "A | 1", "1"},
    {"NotZero", TLaw::Constants, "!0", "1"},
    {"ImpliesOne", TLaw::Constants, "A -> 1", "1"},
    {"XorOne", TLaw::Constants, "A xor 1", "!A"},
    {"ExcludedMiddle", TLaw::ExcludedMiddle, "A | !A", "1"},
    {"Contradiction", TLaw::Contradiction, "A & !A", "0"},
    {"Implication", TLaw::Implication, "A -> B", "!A | B"},
    {"EquivalenceDnf", TLaw::Equivalence, "A = B", "A & B | !A & !B"},
    {"EquivalenceCnf", TLaw::Equivalence, "A = B", "(!A | B) & (A | !B)"},
    {"EquivalenceImplications", TLaw::Equivalence, "A = B", "(A -> B) & (B -> A)"},
    {"XorDnf", TLaw::Xor, "A xor B", "A & !B | !A & B"},
    {"XorCnf", TLaw::Xor, "A xor B", "(A | B) & (!A | !B)"},
    {"Contraposition", TLaw::Contraposition, "A -> B", "!B -> !A"},
    {"ShefferNegatedAnd", TLaw::Sheffer, "A nand B", "!(A & B)"},
    {"ShefferOrOfNegations", TLaw::Sheffer, "A nand B", "!A | !B"},
    {"PeirceNegatedOr", TLaw::Peirce, "A nor B", "!(A | B)"},
    {"PeirceAndOfNegations", TLaw::Peirce, "A nor B", "!A & !B"},
};

TEST(ProofLaws, EveryLawIsRecognisedInsideRandomFormulasBothWays) {
  TRandomText random(20261214);
  for (const TLawCase& c : LawCases)
    for (int round = 0; round < 30; ++round) {
      // One to five leaves, one of them the hole; with a single leaf the law is applied to the
      // whole line. The prefixes "x" here and "p" below keep the variables of the context apart
      // from those of the operands.
      const std::string context = random.ReadOnce("x", 1 + static_cast<int>(random.Pick(5)), true);
      // The same operands on both sides.
      std::string a = c.From, b = c.To;
      for (const char* letter : {"A", "B", "C"}) {
        const std::string operand =
            random.ReadOnce(std::string("p") + static_cast<char>(std::tolower(letter[0])) + "z",
                            1 + static_cast<int>(random.Pick(3)), false);
        // Both sides get the same operand text, in brackets so that it stays one operand. The
        // operands are in lower case, so replacing B later cannot touch what was put in for A.
        a = Replace(a, letter, "(" + operand + ")");
        b = Replace(b, letter, "(" + operand + ")");
      }
      std::string first = Replace(context, "@", a);
      // Only this side is shuffled, so the checker has to find the law through changes of order
      // and grouping, not by comparing texts.
      std::string second = ShuffledText(Replace(context, "@", b), random.Random());
      // Odd rounds go from To to From, so each law is tried 15 times in each direction, with the
      // shuffled line first in the reversed rounds.
      if (round % 2 == 1)
        std::swap(first, second);
      // The extended notation reads the classic one too, and ↑ and ↓.
      const TProofStep step = CheckStep(ParseProofLine(first, 0, TSyntax::Extended),
                                        ParseProofLine(second, 0, TSyntax::Extended));
      EXPECT_EQ(step.Verdict, TStepVerdict::Law) << c.Name << ": " << first << "  ⇒  " << second;
      // Compared by name rather than by bit, so a failure prints the law that was named instead.
      EXPECT_EQ(LawSetName(step.Laws), LawName(c.Law))
          << c.Name << ": " << first << "  ⇒  " << second;
    }
}

TEST(ProofLaws, RegroupingAloneIsCommutativityOrAssociativity) {
  const struct {
    const char* From;
    const char* To;
    TLawSet Laws;
  } cases[] = {
      {"a & b", "b & a", LawBit(TLaw::Commutativity)},
      {"a xor (b | c)", "(c | b) xor a", LawBit(TLaw::Commutativity)},
      {"(a & b) & c", "a & (b & c)", LawBit(TLaw::Associativity)},
      {"(a | b) | c", "c | (a | b)", LawBit(TLaw::Commutativity)},
      {"(a | b) | c", "b | (c | a)", LawBit(TLaw::Commutativity) | LawBit(TLaw::Associativity)},
  };
  // The sets must match exactly, so an extra law fails too. "(a | b) | c" to "c | (a | b)" only
  // exchanges the two outer operands. "b | (c | a)" needs both laws: regroup to a | (b | c),
  // exchange to (b | c) | a, regroup to b | (c | a).
  for (const auto& c : cases) {
    const TProofStep step = CheckStep(ParseProofLine(c.From), ParseProofLine(c.To));
    EXPECT_EQ(step.Verdict, TStepVerdict::Law) << c.From;
    EXPECT_EQ(step.Laws, c.Laws) << c.From << " ⇒ " << c.To;
  }
  // An unchanged line has a verdict of its own and is not reported as a step by some law.
  EXPECT_EQ(CheckStep(ParseProofLine("a | b"), ParseProofLine("a | b")).Verdict,
            TStepVerdict::Repeated);
}

TEST(ProofLaws, TwoLawsInOneStepAreNamedTogether) {
  const struct {
    const char* From;
    const char* To;
    TLawSet Laws;
  } cases[] = {
      {"!(!a & !b)", "a | b", LawBit(TLaw::DeMorgan) | LawBit(TLaw::DoubleNegation)},
      {"!!a -> b", "!a | b", LawBit(TLaw::Implication) | LawBit(TLaw::DoubleNegation)},
      {"!(a & b) | !!c", "!a | !b | c", LawBit(TLaw::DeMorgan) | LawBit(TLaw::DoubleNegation)},
  };
  // In the first case De Morgan gives !!a | !!b and double negation then gives a | b. In the last
  // the two laws act on different operands of the same ∨.
  for (const auto& c : cases) {
    const TProofStep step = CheckStep(ParseProofLine(c.From), ParseProofLine(c.To));
    EXPECT_EQ(step.Verdict, TStepVerdict::Law) << c.From;
    EXPECT_EQ(step.Laws, c.Laws) << c.From << " ⇒ " << c.To << ": " << LawSetName(step.Laws);
  }
  // Equivalent, but no law or pair of laws of the catalogue explains it.
  const TProofStep far = CheckStep(ParseProofLine("(a -> b) & (b -> c) & (c -> a)"),
                                   ParseProofLine("(a = b) & (b = c)"));
  // The cycle of implications holds just when a, b and c are equal, which is what the second line
  // says. Such a step must be told apart from a wrong one.
  EXPECT_EQ(far.Verdict, TStepVerdict::Unrecognised);
  EXPECT_EQ(StepVerdictText(far), "равносильно, но закон не распознан");
}

struct TMistakeCase {
  const char* Name;
  TMistake Mistake;
  // From is the line before and To the wrong line after it. The direction matters here: the last
  // two entries of the table are one pair read both ways and name different mistakes.
  const char* From;
  const char* To;
};

const TMistakeCase MistakeCases[] = {
    {"DeMorganKeepsAnd", TMistake::WrongDeMorgan, "!(A & B)", "!A & !B"},
    {"DeMorganKeepsOr", TMistake::WrongDeMorgan, "!(A | B)", "!A | !B"},
    {"DeMorganBackwards", TMistake::WrongDeMorgan, "!A | !B", "!(A | B)"},
    {"DistributionOnOneSide", TMistake::WrongDistribution, "A | B & C", "(A | B) & C"},
    {"DistributionOnOneSideAnd", TMistake::WrongDistribution, "A & (B | C)", "A & B | C"},
    {"Converse", TMistake::Converse, "A -> B", "B -> A"},
    {"DroppedNegation", TMistake::DroppedNegation, "!(A)", "A"},
    {"ExtraNegation", TMistake::ExtraNegation, "A", "!(A)"},
};

TEST(ProofMistakes, EveryNamedWrongRewriteIsRecognisedInsideRandomFormulas) {
  TRandomText random(7);
  for (const TMistakeCase& c : MistakeCases)
    for (int round = 0; round < 20; ++round) {
      // Each operator used in the context has a value of its other operand that lets the hole
      // through, and no variable is repeated. A wrong rewrite in the hole therefore changes the
      // value of the whole line in some row.
      const std::string context = random.ReadOnce("x", 1 + static_cast<int>(random.Pick(5)), true);
      std::string a = c.From, b = c.To;
      for (const char* letter : {"A", "B", "C"}) {
        const std::string operand =
            random.ReadOnce(std::string("p") + static_cast<char>(std::tolower(letter[0])) + "z",
                            1 + static_cast<int>(random.Pick(2)), false);
        a = Replace(a, letter, "(" + operand + ")");
        b = Replace(b, letter, "(" + operand + ")");
      }
      const std::string first = Replace(context, "@", a);
      const std::string second = ShuffledText(Replace(context, "@", b), random.Random());
      const TProofStep step = CheckStep(ParseProofLine(first), ParseProofLine(second));
      ASSERT_EQ(step.Verdict, TStepVerdict::Wrong) << c.Name << ": " << first << " ⇒ " << second;
      // Must hold before the mistake is dereferenced below, hence an assertion that ends the test.
      ASSERT_TRUE(step.Mistake) << c.Name << ": " << first << " ⇒ " << second;
      EXPECT_EQ(MistakeName(*step.Mistake), MistakeName(c.Mistake))
          << c.Name << ": " << first << " ⇒ " << second;
      // A wrong step carries no law, even when its mistake is named after one.
      EXPECT_EQ(step.Laws, 0u);
    }
}

TEST(ProofMistakes, TheCounterexampleIsARowWhereTheStepChangesTheValue) {
  const TProofLine from = ParseProofLine("!(a & b)");
  const TProofLine to = ParseProofLine("!a & !b");
  const TProofStep step = CheckStep(from, to);
  ASSERT_TRUE(step.Comparison && step.Comparison->Counterexample);
  // Rows in table order: a = 0, b = 1 is the first where ¬(a∧b) is 1 and ¬a∧¬b is 0.
  EXPECT_EQ(AssignmentText(*step.Comparison), "a = 0, b = 1");
  // The rewrite is at the root, so the place reported is the whole first line.
  EXPECT_EQ(step.Where, "!(a & b)");
}

// Random formulas and random small damage to them: whenever the damage
// changes the function, no law is claimed, neither by the step nor by the
// recogniser alone.
TEST(ProofMistakes, NoLawIsClaimedForAStepThatChangesTheFunction) {
  TRandomText random(99);
  int changed = 0;
  for (int round = 0; round < 400; ++round) {
    const std::string text = random.ReadOnce("v", 2 + static_cast<int>(random.Pick(6)), false);
    std::string damaged = text;
    // The search starts at a random position, so the damage is not confined to the first
    // occurrence of the operator.
    const std::size_t at = random.Pick(damaged.size());
    // Each exchange leaves a formula that still parses. Turning "vb" into "va" repeats one
    // variable and loses another; turning "!" into a space removes a negation.
    const std::string swaps[][2] = {{"&", "|"},   {"|", "&"},   {"->", "="},
                                    {"xor", "="}, {"vb", "va"}, {"!", " "}};
    const auto& swap = swaps[random.Pick(std::size(swaps))];
    const std::size_t where = damaged.find(swap[0], at);
    if (where == std::string::npos)
      continue;
    damaged.replace(where, swap[0].size(), swap[1]);
    const TProofLine a = ParseProofLine(text);
    const TProofLine b = ParseProofLine(damaged);
    ASSERT_TRUE(a.Tree && b.Tree) << damaged;
    const TProofStep step = CheckStep(a, b);
    ASSERT_TRUE(step.Comparison);
    if (step.Comparison->Equivalent)
      continue;
    // Counted so that the test cannot pass by skipping its rounds: a round whose operator is not
    // found tests nothing, and the total is checked at the end.
    ++changed;
    EXPECT_EQ(step.Verdict, TStepVerdict::Wrong);
    EXPECT_EQ(step.Laws, 0u);
    // The lines may have different variables, so their columns must be brought to one numbering.
    // With va, vb, vc in the first line and va, vc in the second, vc is column 2 in one and column
    // 1 in the other; unmapped, the terms would be compared on the wrong variables.
    const TNameUnion names = UniteNames(a.Names, b.Names);
    // Called directly because CheckStep also compares the values of the lines; this shows that the
    // recogniser does not depend on that comparison to refuse a law.
    EXPECT_FALSE(RecognizeLaw(CanonicalTerm(RawTerm(*a.Tree)),
                              CanonicalTerm(RawTerm(*b.Tree, names.SecondColumns))))
        << text << " ⇒ " << damaged;
  }
  EXPECT_GT(changed, 100);
}

// Each rewrite the hints draw from is a step the checker accepts by its law.
TEST(ProofMistakes, EveryRewriteOfTheCatalogueIsEquivalentAndRecognised) {
  TRandomText random(5);
  for (int round = 0; round < 60; ++round) {
    const std::string text = random.ReadOnce("v", 2 + static_cast<int>(random.Pick(5)), false);
    const TProofLine line = ParseProofLine(text);
    // Each rewritten term is printed and parsed again before it is checked, so a rewrite that
    // prints as a different formula fails as well.
    ForEachRewrite(FlatTerm(RawTerm(*line.Tree)), FlatOp,
                   [&](const TTermPtr& t, TLaw law, const TTermPtr&) {
                     const std::string next = TermText(*t, line.Names);
                     const TProofStep step = CheckStep(line, ParseProofLine(next));
                     // Inside the lambda this leaves only the current call, and the remaining
                     // rewrites are still tried.
                     ASSERT_TRUE(step.Equivalent()) << text << " ⇒ " << next;
                     // The law that made the rewrite is not required by name, since one result can
                     // be explained by more than one law; it is only shown in the failure.
                     EXPECT_NE(step.Verdict, TStepVerdict::Unrecognised)
                         << text << " ⇒ " << next << " by " << LawName(law);
                   });
  }
}

// Following the hints from a random formula reaches the normal form, each
// hinted line a step the checker accepts.
TEST(ProofHints, FollowingTheHintsReachesTheNormalForm) {
  TRandomText random(11);
  for (const char* goalText : {"ДНФ", "КНФ", "СДНФ"})
    for (int round = 0; round < 25; ++round) {
      const TProofGoal goal = ParseProofGoal(goalText);
      std::vector<TProofLine> lines{
          ParseProofLine(random.ReadOnce("v", 2 + static_cast<int>(random.Pick(3)), false))};
      if (goal.Kind == TGoalKind::Sdnf && CheckStep(lines[0], ParseProofLine("0")).Equivalent())
        continue; // a contradiction has no СДНФ
      bool reached = false;
      // The limit ends the test if the hints go round in circles; reached then stays false and
      // fails below.
      for (int step = 0; step < 200 && !reached; ++step) {
        const TProofHint hint = HintNextStep(lines, goal);
        if (!hint.Next) {
          // A hint without a next line can also mean that none was found, so the message decides
          // whether the goal was met.
          reached = hint.Message == "цель уже достигнута";
          EXPECT_TRUE(reached) << goalText << " from " << lines[0].Text << ": " << hint.Message;
          break;
        }
        lines.push_back(ParseProofLine(*hint.Next));
        // Checks the pair just joined, so a bad hint is reported at the step where it appears.
        const TProofStep checked = CheckStep(lines[lines.size() - 2], lines.back());
        ASSERT_EQ(checked.Verdict, TStepVerdict::Law)
            << lines[lines.size() - 2].Text << " ⇒ " << *hint.Next;
      }
      EXPECT_TRUE(reached) << goalText << " from " << lines[0].Text;
      // The whole chain is checked again together with the goal, independently of what the hints
      // said about reaching it.
      EXPECT_TRUE(CheckProof(lines, goal).Ok()) << goalText << " from " << lines[0].Text;
    }
}

// The strokes print with the brackets their precedence needs (below ∧ and
// ∨, above →, never chained) and read back to the same term.
TEST(ProofTerms, StrokesPrintAndReadBack) {
  // The input, then the text expected from it. A stroke inside a stroke keeps its brackets because
  // the grouping matters: for a = 0, b = 0, c = 1, (a nand b) nand c is 0 but a nand (b nand c) is
  // 1.
  const std::pair<const char*, const char*> cases[] = {
      {"(a nand b) nand c", "(a nand b) nand c"},
      {"a nand (b nor c)", "a nand (b nor c)"},
      {"(a & b) nand c", "a & b nand c"},
      {"a nor (b | c)", "a nor b | c"},
      {"(a nand b) -> c", "a nand b -> c"},
      {"a nand (b -> c)", "a nand (b -> c)"},
      {"!(a nor b)", "!(a nor b)"},
      {"(a nand b) & c", "(a nand b) & c"},
  };
  for (const auto& [text, printed] : cases) {
    const TProofLine line = ParseProofLine(text, 0, TSyntax::Extended);
    ASSERT_TRUE(line.Tree) << text;
    const TTermPtr term = RawTerm(*line.Tree);
    EXPECT_EQ(TermText(*term, line.Names), printed) << text;
    const TProofLine again = ParseProofLine(printed, 0, TSyntax::Extended);
    ASSERT_TRUE(again.Tree) << printed;
    // Comparing terms catches a text that parses but groups its operands differently.
    EXPECT_TRUE(SameTerm(RawTerm(*again.Tree), term)) << printed;
  }
  const TProofLine sheffer = ParseProofLine("x1 nand x2", 0, TSyntax::Extended);
  EXPECT_EQ(TermText(*RawTerm(*sheffer.Tree), sheffer.Names, TTermNotation::Unicode), "x1 ↑ x2");
}

// Hints take a formula with ↑ and ↓ to its normal forms, through their laws.
TEST(ProofHints, StrokesAreExpandedOnTheWayToANormalForm) {
  for (const char* goalText : {"ДНФ", "КНФ"})
    for (const char* start : {"a nand (b nor c)", "(a nor b) nand (c -> a)", "!(a nand a)"}) {
      const TProofGoal goal = ParseProofGoal(goalText, TSyntax::Extended);
      std::vector<TProofLine> lines{ParseProofLine(start, 0, TSyntax::Extended)};
      TLawSet used = 0;
      for (int step = 0; step < 100; ++step) {
        const TProofHint hint = HintNextStep(lines, goal);
        if (!hint.Next)
          break;
        // Laws are gathered over all the steps, since the stroke need not be expanded by the first
        // hint.
        used |= hint.Laws;
        lines.push_back(ParseProofLine(*hint.Next, 0, TSyntax::Extended));
      }
      EXPECT_TRUE(CheckProof(lines, goal).Ok()) << goalText << " from " << start;
      EXPECT_NE(used & (LawBit(TLaw::Sheffer) | LawBit(TLaw::Peirce)), 0u) << start;
    }
}

TEST(ProofHints, AFormulaGoalOneLawAwayIsHintedWithItsLaw) {
  const std::vector<TProofLine> lines{ParseProofLine("!(a | b)")};
  const TProofHint hint = HintNextStep(lines, ParseProofGoal("!a & !b"));
  ASSERT_TRUE(hint.Next);
  EXPECT_EQ(*hint.Next, "!a & !b");
  EXPECT_EQ(hint.Laws, LawBit(TLaw::DeMorgan));
  // At a = 0, b = 0 the line is 1 and this goal is 0, so no chain of equivalent steps leads there
  // and no line is offered.
  EXPECT_FALSE(HintNextStep(lines, ParseProofGoal("a & b")).Next);
}

TEST(ProofText, CommentsBlankLinesAndTheGoalComment) {
  const TProofSource source =
      SplitProofText("# цель: ДНФ\r\n a -> b  # выражение\n\n   \n!a | b\r\n# только комментарий");
  ASSERT_EQ(source.Formulas.size(), 2u);
  EXPECT_EQ(source.Formulas[0].Text, "a -> b");
  EXPECT_EQ(source.Formulas[0].SourceLine, 2);
  EXPECT_EQ(source.Formulas[1].Text, "!a | b");
  EXPECT_EQ(source.Formulas[1].SourceLine, 5);
  EXPECT_EQ(source.Goal, "ДНФ");
  // Writing the file and splitting it again must give back the same goal and formulas.
  const TProofSource again = SplitProofText(ProofFileText({"a -> b", "!a | b"}, "ДНФ"));
  EXPECT_EQ(again.Goal, "ДНФ");
  ASSERT_EQ(again.Formulas.size(), 2u);
  EXPECT_EQ(again.Formulas[1].Text, "!a | b");
}

TEST(ProofText, ExitCodesAndJson) {
  const struct {
    const char* Name;
    const char* Text;
    // 0 for a proof that holds, 1 for lines that were read but contain a wrong step or miss the
    // goal, 2 for input that cannot be checked. A single line has no steps and passes unless it
    // misses a goal.
    int Code;
    const char* Expected; // a piece of the JSON
  } cases[] = {
      {"right", "a -> b\n!a | b\n", 0, R"("law": "выражение импликации")"},
      {"wrong", "a -> b\nb -> a\n", 1, R"("mistake": "обращение импликации")"},
      {"counterexample", "a -> b\nb -> a\n", 1, R"("counterexample": {"a": 0, "b": 1})"},
      {"unparsed", "a -> b\na & \n", 2, R"("error": "Ожидается операнд")"},
      {"goal missed", "# цель: КНФ\na -> b\n", 1, R"("reached": false)"},
      {"single line", "a\n", 0, R"("steps": [])"},
      {"classic has no strokes", "a nand b\n!(a & b)\n", 2, R"("error": "Ожидалось)"},
  };
  for (const auto& c : cases) {
    std::string out, error;
    EXPECT_EQ(CheckProofText(c.Text, true, out, error), c.Code) << c.Name;
    EXPECT_NE(out.find(c.Expected), std::string::npos) << c.Name << ": " << out;
    EXPECT_NE(out.find(std::string(R"("ok": )") + (c.Code == 0 ? "true" : "false")),
              std::string::npos)
        << c.Name;
  }
  std::string out, error;
  EXPECT_EQ(CheckProofText("x1 nand x2\n!x1 | !x2\n", true, out, error, TSyntax::Extended), 0);
  EXPECT_NE(out.find(R"("law": "выражение штриха Шеффера")"), std::string::npos) << out;
  // With no formula there is nothing to check, which is an error with a message and not an empty
  // proof that passes.
  EXPECT_EQ(CheckProofText("# только комментарий\n", true, out, error), 2);
  EXPECT_FALSE(error.empty());
}

TEST(ProofText, LatexAndHtmlCarryEveryLineAndVerdict) {
  // The first step is right and the second wrong, so both kinds of verdict appear in each output.
  const TProofSource source = SplitProofText("!(a & b)\n!a | !b\n!a & !b\n");
  const auto lines = ParseProofLines(source);
  const TProofCheck check = CheckProof(lines, {});
  const std::string latex = ProofLatex(lines, check);
  EXPECT_NE(latex.find("\\begin{align*}"), std::string::npos);
  EXPECT_NE(latex.find("&= \\lnot a \\lor \\lnot b && \\text{равносильно: закон де Моргана}"),
            std::string::npos)
      << latex;
  EXPECT_NE(latex.find("&\\neq \\lnot a \\land \\lnot b"), std::string::npos) << latex;
  const std::string html = ProofHtml(lines, check);
  EXPECT_NE(html.find("¬a ∨ ¬b"), std::string::npos) << html;
  EXPECT_NE(html.find("не равносильно"), std::string::npos) << html;
}

TEST(ProofText, RowOfAssignmentFollowsTheTableOrderOfTheNamesGiven) {
  // The first table name is the highest bit and a name without a value counts as 0: a = 0, b = 0,
  // c = 1 is row 1. The values are matched by name, not by position.
  EXPECT_EQ(RowOfAssignment({"a", "b", "c"}, {"c", "a"}, {true, false}), 1u);
  EXPECT_EQ(RowOfAssignment({"a", "b"}, {"b", "a"}, {true, true}), 3u);
  // A name that the table does not have is ignored, which leaves x = 0 and row 0.
  EXPECT_EQ(RowOfAssignment({"x"}, {"a"}, {true}), 0u);
}

} // namespace
