// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdTruthVector.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <thread>

namespace qd {

namespace {

// Words evaluated together: each instruction is a short loop the compiler
// vectorises, and the working slots of a typical program stay in the L1 cache.
constexpr std::size_t BlockWords = 256;

// RevImp does not come from the tree: Generate emits it when it has evaluated the right side of an
// implication first.
enum class TOp : std::uint8_t {
  Variable,
  Constant,
  Not,
  Or,
  And,
  Xor,
  Equ,
  Imp,
  RevImp,
  Nand,
  Nor
};

// A binary operation reads Slot and Slot + 1 and leaves its result in Slot; its Argument is then
// unused and 0.
struct TInstruction {
  TOp Op;
  std::int32_t Slot;     // destination, and the first operand of a binary operation
  std::int32_t Argument; // column of a variable, 0/1 of a constant
};

// Reads a node's kind and children without recursing, so the compiler can walk
// the tree with its own order.
struct TNodeReader final : TExpressionVisitor {
  TOp Op = TOp::Constant;
  const TExpression* Left = nullptr;
  const TExpression* Right = nullptr;
  std::int32_t Argument = 0;

  void VisitBinary(const TBinaryExpression& node) override {
    static constexpr TOp Ops[] = {TOp::Or,  TOp::And,  TOp::Xor, TOp::Equ,
                                  TOp::Imp, TOp::Nand, TOp::Nor};
    // The operator number indexes Ops, so the entries must follow the order of the operator
    // constants; the assertion checks only how many there are.
    static_assert(std::size(Ops) == LastBinaryOperator + 1);
    // A number past the last operator makes the node false: its children are still evaluated, then
    // Generate overwrites their slot with a Constant of argument 0.
    Op = node.Operator <= LastBinaryOperator ? Ops[node.Operator] : TOp::Constant;
    Left = node.Left.get();
    Right = node.Right.get();
  }
  void VisitUnary(const TUnaryExpression& node) override {
    Op = TOp::Not;
    Left = node.Operand.get();
    Right = nullptr;
  }
  void VisitConstant(const TConstantExpression& node) override {
    Op = TOp::Constant;
    Left = Right = nullptr;
    Argument = node.Value ? 1 : 0;
  }
  void VisitVariable(const TVariableExpression& node) override {
    Op = TOp::Variable;
    Left = Right = nullptr;
    Argument = node.Index;
  }
};

// The tree flattened in post-order, with the slots each subtree needs
// (Sethi-Ullman numbers), so the code generator can evaluate the hungrier
// operand first and keep the slot stack short.
struct TFlatNode {
  TOp Op;
  std::int32_t Argument;
  std::int32_t Left = -1, Right = -1;
  std::int32_t Need = 1;
};

class TCompiler {
public:
  explicit TCompiler(std::span<const std::int32_t> columns) : FColumns(columns) {}

  // Appends the children before the node itself and returns the node's index, so the root is the
  // last entry of Nodes. The node is built in a local because the recursive calls can reallocate
  // Nodes.
  QD_DEEP_RECURSION std::int32_t Flatten(const TExpression& node) {
    TNodeReader reader;
    node.Accept(reader);
    TFlatNode flat{reader.Op, reader.Argument};
    if (reader.Op == TOp::Variable)
      flat.Argument = Column(reader.Argument);
    if (reader.Left != nullptr) {
      const TExpression* right = reader.Right;
      const TOp op = reader.Op;
      flat.Left = Flatten(*reader.Left);
      flat.Need = Nodes[flat.Left].Need;
      if (right != nullptr) {
        flat.Right = Flatten(*right);
        const std::int32_t l = Nodes[flat.Left].Need, r = Nodes[flat.Right].Need;
        // With equal needs, one result must be held while the other side uses as many slots again.
        // A leaf needs 1, so a & b needs 2, (a & b) | c still 2, and (a & b) | (c & d) needs 3.
        flat.Need = l == r ? l + 1 : std::max(l, r);
      }
      flat.Op = op;
    }
    Nodes.push_back(flat);
    return static_cast<std::int32_t>(Nodes.size()) - 1;
  }

  // Leaves the value of the subtree in slot and may overwrite the slots above it, but not those
  // below. It needs the complete Nodes and appends only to Code, so the reference to the node
  // stays valid through the recursion.
  QD_DEEP_RECURSION void Generate(std::int32_t index, std::int32_t slot) {
    const TFlatNode& node = Nodes[index];
    if (node.Left < 0) {
      Code.push_back({node.Op, slot, node.Argument});
      return;
    }
    if (node.Right < 0) {
      Generate(node.Left, slot);
      Code.push_back({TOp::Not, slot, 0});
      return;
    }
    // The operand needing more slots goes first; the other then fits above it.
    const bool rightFirst = Nodes[node.Right].Need > Nodes[node.Left].Need;
    Generate(rightFirst ? node.Right : node.Left, slot);
    Generate(rightFirst ? node.Left : node.Right, slot + 1);
    // After a swap, slot holds the right operand and slot + 1 the left. Only implication depends
    // on the order: for a -> (b & c) the right side needs 2 slots against 1, so it goes into slot
    // 0, a into slot 1, and RevImp computes (b & c) | !a.
    TOp op = node.Op;
    if (rightFirst && op == TOp::Imp)
      op = TOp::RevImp; // slot holds the right operand: slot <- slot | !above
    Code.push_back({op, slot, 0});
  }

  std::vector<TFlatNode> Nodes;
  std::vector<TInstruction> Code;

private:
  // Returns -1 for an index the map does not cover, which LoadColumn turns into false. Without a
  // map the index passes through unchecked, and LoadColumn rejects it there if it lies past the
  // table.
  std::int32_t Column(std::int32_t index) const {
    if (FColumns.empty())
      return index;
    if (index < 0 || static_cast<std::size_t>(index) >= FColumns.size())
      return -1;
    return FColumns[static_cast<std::size_t>(index)];
  }

  // A view of the caller's array, which must stay alive until Flatten has finished.
  std::span<const std::int32_t> FColumns;
};

} // namespace

TTruthVector::TTruthVector(std::int32_t variableCount) : VariableCount(variableCount) {
  if (variableCount < 0 || variableCount > MaxTableVariables)
    throw std::length_error("truth table of more than 30 variables");
  // Below 6 variables the division gives 0, yet the rows still need a word: 3 variables have 8
  // rows, and 8 / 64 is raised to 1.
  Words.assign(std::max<std::uint64_t>(1, RowCount() / 64), 0);
}

// The row must be below RowCount(), as nothing checks it here. Row 70 is bit 6 of word 1.
void TTruthVector::SetRow(std::uint64_t row, bool value) {
  const std::uint64_t bit = std::uint64_t{1} << (row & 63);
  if (value)
    Words[row >> 6] |= bit;
  else
    Words[row >> 6] &= ~bit;
}

std::uint64_t TTruthVector::ValidBits() const {
  // Shifting a 64-bit value by 64 is undefined, so tables of 64 rows or more take the full mask
  // directly. With 3 variables the mask is (1 << 8) - 1 = 0xFF.
  return VariableCount >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << RowCount()) - 1;
}

bool AssignZeros(std::vector<std::uint64_t>& words, std::size_t count,
                 const TWorkControl& control) {
  constexpr std::size_t ChunkWords = std::size_t{1} << 16;
  words.clear();
  // Reserving the whole size first keeps the later resizes from moving words already written. When
  // stopped, the vector is left with only the zeros added so far.
  words.reserve(count);
  while (words.size() < count) {
    if (control.Stopped())
      return false;
    words.resize(std::min(count, words.size() + ChunkWords));
  }
  return true;
}

std::optional<TTruthVector> ZeroTruthVector(std::int32_t variableCount,
                                            const TWorkControl& control) {
  // Starts from the one-word table of no variables, because the sized constructor would fill all
  // the memory in one go without looking at the stop flag. The range is therefore checked again
  // here, before RowCount() shifts by the count.
  TTruthVector table;
  if (variableCount < 0 || variableCount > MaxTableVariables)
    throw std::length_error("truth table of more than 30 variables");
  table.VariableCount = variableCount;
  if (!AssignZeros(table.Words, std::max<std::uint64_t>(1, table.RowCount() / 64), control))
    return std::nullopt;
  return table;
}

struct TBitSlicedProgram::TImpl {
  std::int32_t ColumnCount = 0;
  std::int32_t Slots = 1;
  std::vector<TInstruction> Code;
};

TBitSlicedProgram::TBitSlicedProgram(const TExpression& tree, std::int32_t columnCount,
                                     std::span<const std::int32_t> columns)
    : FImpl(std::make_unique<TImpl>()) {
  if (columnCount < 0 || columnCount > MaxTableVariables)
    throw std::length_error("truth table of more than 30 variables");
  TCompiler compiler(columns);
  const std::int32_t root = compiler.Flatten(tree);
  compiler.Generate(root, 0);
  FImpl->ColumnCount = columnCount;
  // Evaluation from slot 0 reaches at most slot Need - 1, so this count covers every slot in the
  // code.
  FImpl->Slots = compiler.Nodes[root].Need + 1;
  FImpl->Code = std::move(compiler.Code);
}

// Defined here because unique_ptr needs the complete TImpl to delete it, and the header only
// declares that type.
TBitSlicedProgram::~TBitSlicedProgram() = default;

std::int32_t TBitSlicedProgram::ColumnCount() const { return FImpl->ColumnCount; }

namespace {

// A slot of a block is either a vector of words or one constant for the whole
// block: columns of the high bits are constant across a block, and folding
// them spares about half the work on large tables.
enum class TSlotKind : std::uint8_t { Words, Zero, One };

// Loads the column's pattern for words [firstWord, firstWord + count).
TSlotKind LoadColumn(std::uint64_t* out, std::size_t count, std::uint64_t firstWord,
                     std::int32_t column, std::int32_t columnCount) {
  // Column 0 is the most significant bit of the row number. Bits 0 to 5 vary inside a word; higher
  // ones are bits of the word number.
  const std::int32_t bit = columnCount - 1 - column;
  if (column < 0 || bit < 0) // a variable outside the table reads as false
    return TSlotKind::Zero;
  if (bit < 6) {
    std::fill_n(out, count, ColumnPatterns[bit]);
    return TSlotKind::Words;
  }
  const std::int32_t wordBit = bit - 6;
  const std::uint64_t last = firstWord + count - 1;
  // If the first and last word agree after the shift, so do all between. For wordBit 8, words 256
  // to 511 all give 1, so the block is One. Nothing is written to out then, so its contents must
  // not be read.
  if ((firstWord >> wordBit) == (last >> wordBit))
    return (firstWord >> wordBit & 1) ? TSlotKind::One : TSlotKind::Zero;
  for (std::size_t i = 0; i < count; ++i)
    out[i] = ((firstWord + i) >> wordBit & 1) ? ~std::uint64_t{0} : 0;
  return TSlotKind::Words;
}

// Each binary operation as its truth table over (first, second) operand:
// bit 2a + b is its value for a, b.
constexpr std::uint8_t TruthTableOf(TOp op) {
  // For Imp, a = 1 and b = 0 select bit 2 of 1011, the only 0. These tables must agree with the
  // lambdas in CombineWords, since the kinds of the operands decide which of the two is used.
  switch (op) {
  case TOp::Or:
    return 0b1110;
  case TOp::And:
    return 0b1000;
  case TOp::Xor:
    return 0b0110;
  case TOp::Equ:
    return 0b1001;
  case TOp::Imp: // first: left, second: right
    return 0b1011;
  case TOp::RevImp: // first: right, second: left
    return 0b1101;
  case TOp::Nand:
    return 0b0111;
  case TOp::Nor:
    return 0b0001;
  default:
    return 0;
  }
}

// The restrict promise holds because the operands are neighbouring slots, BlockWords apart, and n
// is at most BlockWords.
template <typename F>
inline void Combine(std::uint64_t* __restrict d, const std::uint64_t* __restrict s, std::size_t n,
                    F f) {
  for (std::size_t i = 0; i < n; ++i)
    d[i] = f(d[i], s[i]);
}

void CombineWords(TOp op, std::uint64_t* __restrict d, const std::uint64_t* __restrict s,
                  std::size_t n) {
  switch (op) {
  case TOp::Or:
    Combine(d, s, n, [](std::uint64_t a, std::uint64_t b) { return a | b; });
    break;
  case TOp::And:
    Combine(d, s, n, [](std::uint64_t a, std::uint64_t b) { return a & b; });
    break;
  case TOp::Xor:
    Combine(d, s, n, [](std::uint64_t a, std::uint64_t b) { return a ^ b; });
    break;
  case TOp::Equ:
    Combine(d, s, n, [](std::uint64_t a, std::uint64_t b) { return ~(a ^ b); });
    break;
  case TOp::Imp:
    Combine(d, s, n, [](std::uint64_t a, std::uint64_t b) { return ~a | b; });
    break;
  case TOp::RevImp:
    Combine(d, s, n, [](std::uint64_t a, std::uint64_t b) { return a | ~b; });
    break;
  case TOp::Nand:
    Combine(d, s, n, [](std::uint64_t a, std::uint64_t b) { return ~(a & b); });
    break;
  case TOp::Nor:
    Combine(d, s, n, [](std::uint64_t a, std::uint64_t b) { return ~(a | b); });
    break;
  default:
    break;
  }
}

TSlotKind Constant(bool value) { return value ? TSlotKind::One : TSlotKind::Zero; }

// d <- op(d, s) where one side or both are constant over the block.
TSlotKind CombineWithConstant(TOp op, TSlotKind dKind, std::uint64_t* d, TSlotKind sKind,
                              const std::uint64_t* s, std::size_t n) {
  const std::uint8_t table = TruthTableOf(op);
  auto at = [table](bool a, bool b) { return (table >> (2 * a + b)) & 1; };
  if (dKind != TSlotKind::Words && sKind != TSlotKind::Words)
    return Constant(at(dKind == TSlotKind::One, sKind == TSlotKind::One));
  if (dKind != TSlotKind::Words) { // the result is a function of s alone
    const bool c = dKind == TSlotKind::One;
    // Fixing one operand leaves a constant, the other operand or its complement. With c = 1, Or
    // gives 1 and 1, so One; And gives 0 and 1, so s; Xor gives 1 and 0, so ~s.
    const bool on0 = at(c, false), on1 = at(c, true);
    if (on0 == on1)
      return Constant(on0);
    // d holds no valid words here, so even an unchanged s has to be copied.
    for (std::size_t i = 0; i < n; ++i)
      d[i] = on1 ? s[i] : ~s[i];
    return TSlotKind::Words;
  }
  const bool c = sKind == TSlotKind::One; // a function of d alone
  const bool on0 = at(false, c), on1 = at(true, c);
  if (on0 == on1)
    return Constant(on0);
  // When on1 is set, d already is the result and stays as it is.
  if (!on1)
    for (std::size_t i = 0; i < n; ++i)
      d[i] = ~d[i];
  return TSlotKind::Words;
}

} // namespace

void TBitSlicedProgram::Evaluate(std::uint64_t firstWord, std::span<std::uint64_t> out) const {
  const TImpl& impl = *FImpl;
  // The working memory belongs to the call, so several threads can evaluate different ranges of
  // one program at once, as ComputeTruthVector does.
  std::vector<std::uint64_t> scratch(static_cast<std::size_t>(impl.Slots) * BlockWords);
  std::vector<TSlotKind> kinds(static_cast<std::size_t>(impl.Slots));
  // Patterns and complements fill all 64 bits, so the rows a small table lacks are masked off when
  // the result is written. For 3 columns the mask is 0xFF.
  const std::uint64_t valid =
      impl.ColumnCount >= 6 ? ~std::uint64_t{0}
                            : (std::uint64_t{1} << (std::uint64_t{1} << impl.ColumnCount)) - 1;
  for (std::size_t done = 0; done < out.size(); done += BlockWords) {
    const std::size_t n = std::min(BlockWords, out.size() - done);
    const std::uint64_t word = firstWord + done;
    for (const TInstruction& in : impl.Code) {
      const auto slot = static_cast<std::size_t>(in.Slot);
      std::uint64_t* d = scratch.data() + slot * BlockWords;
      TSlotKind& kind = kinds[slot];
      switch (in.Op) {
      case TOp::Variable:
        kind = LoadColumn(d, n, word, in.Argument, impl.ColumnCount);
        break;
      case TOp::Constant:
        kind = Constant(in.Argument != 0);
        break;
      case TOp::Not:
        // A constant is negated by its kind alone, since its words were not filled.
        if (kind == TSlotKind::Words)
          for (std::size_t i = 0; i < n; ++i)
            d[i] = ~d[i];
        else
          kind = Constant(kind == TSlotKind::Zero);
        break;
      default:
        if (kind == TSlotKind::Words && kinds[slot + 1] == TSlotKind::Words)
          CombineWords(in.Op, d, d + BlockWords, n);
        else
          kind = CombineWithConstant(in.Op, kind, d, kinds[slot + 1], d + BlockWords, n);
      }
    }
    // Generate started the root at slot 0, so the block's result is there, as words or as a
    // constant.
    for (std::size_t i = 0; i < n; ++i)
      out[done + i] = kinds[0] == TSlotKind::Words ? scratch[i] & valid
                      : kinds[0] == TSlotKind::One ? valid
                                                   : 0;
  }
}

bool ForEachPart(std::uint64_t parts, const TWorkControl& control,
                 const std::function<void(std::uint64_t part)>& work) {
  std::atomic<std::uint64_t> next{0}, finished{0};
  std::atomic<bool> stopped{false};
  const auto caller = std::this_thread::get_id();
  auto run = [&] {
    // The shared counter hands each part to one thread, in no fixed order of completion, so work
    // must allow concurrent calls for different parts.
    for (std::uint64_t part; (part = next.fetch_add(1)) < parts;) {
      if (stopped || control.Stopped()) {
        stopped = true;
        return;
      }
      work(part);
      const std::uint64_t done = finished.fetch_add(1) + 1;
      // The share counts the helpers' parts too. If a helper finishes last, the caller's final
      // report can stay below 1.
      if (control.Progress && std::this_thread::get_id() == caller)
        control.Progress(static_cast<double>(done) / static_cast<double>(parts));
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned threads = parts > 1 ? std::min(4u, cores) : 1;
  std::vector<std::jthread> helpers;
  for (unsigned t = 1; t < threads; ++t)
    helpers.emplace_back(run);
  run();
  // Destroying the jthreads joins them, so no helper still uses the locals captured by run when
  // the function returns.
  helpers.clear();
  // The flag is read once more, so a stop raised after the last part also gives false.
  return !stopped && !control.Stopped();
}

bool ForEachChunk(std::uint64_t totalWords, const TWorkControl& control,
                  const std::function<void(std::uint64_t firstWord, std::size_t count)>& work) {
  // Chunks small enough to stop and report often, large enough to be cheap.
  constexpr std::uint64_t ChunkWords = std::uint64_t{1} << 14;
  // Rounds up so that a remainder gets its own part: 16385 words make two parts, the second of one
  // word. No words make no parts, and the result is true unless stopped.
  return ForEachPart((totalWords + ChunkWords - 1) / ChunkWords, control, [&](std::uint64_t c) {
    const std::uint64_t first = c * ChunkWords;
    work(first, static_cast<std::size_t>(std::min(ChunkWords, totalWords - first)));
  });
}

std::optional<TTruthVector> ComputeTruthVector(const TBitSlicedProgram& program,
                                               const TWorkControl& control) {
  auto result = ZeroTruthVector(program.ColumnCount(), {control.Stop, {}});
  if (!result)
    return std::nullopt;
  std::vector<std::uint64_t>& words = result->Words;
  // The chunks do not overlap and the vector keeps its size, so the threads write their words
  // without a lock.
  const bool done =
      ForEachChunk(words.size(), control, [&](std::uint64_t first, std::size_t count) {
        program.Evaluate(first, std::span(words).subspan(first, count));
      });
  if (!done)
    return std::nullopt;
  return result;
}

std::optional<TTruthVector> ComputeTruthVector(const TExpression& tree, std::int32_t variableCount,
                                               const TWorkControl& control) {
  return ComputeTruthVector(TBitSlicedProgram(tree, variableCount), control);
}

} // namespace qd
