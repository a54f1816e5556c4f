// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Functions given by their values: vectors, row lists and numbers read,
// written back and passed through the truth table's writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>

#include "analysis/QdFunctionValues.h"
#include "analysis/QdReport.h"
#include "analysis/QdReportWriter.h"
#include "analysis/QdTableWriter.h"

namespace qd {
namespace {

// A random function of n variables, about a quarter of its rows undefined
// when asked.
TPartialFunction RandomFunction(std::mt19937& random, std::int32_t n, bool undefined) {
  TPartialFunction f(n);
  for (std::uint64_t row = 0; row < f.Values.RowCount(); ++row) {
    // One draw decides the row: 0 leaves it undefined when asked, 1 and 3 make it 1, 2 makes it 0.
    // An undefined row never gets its value bit set here, so the two vectors don't overlap.
    // RowList depends on that, because a row named in both m(…) and d(…) is a parse error.
    const auto pick = random() % 4;
    if (undefined && pick == 0)
      f.Undefined.SetRow(row, true);
    else
      f.Values.SetRow(row, pick % 2 == 1);
  }
  return f;
}

// The value column of a CSV table as a string of 0, 1 and "-".
std::string TableColumn(const TPartialFunction& f) {
  std::string csv;
  WriteTruthTable(f, DefaultNames(f.VariableCount()), TTableFormat::Csv,
                  [&](std::string_view text) {
                    csv += text;
                    return true;
                  });
  std::string column;
  // Starting from the newline that ends the header skips the names. Each pass takes the character
  // just before the next newline, so "0,1\n" gives "1"; this needs the value to be the last
  // column, one character wide, and the last row to end with a newline. The loop stops once the
  // newline found is the final character.
  for (std::size_t line = csv.find('\n'); line + 1 < csv.size(); line = csv.find('\n', line + 1))
    column += csv[csv.find('\n', line + 1) - 1];
  return column;
}

// Row numbers in decimal, of the undefined rows or of the rows that are 1. For 01-1 that is "2" or
// "1, 3"; with no such rows the string is empty, and the caller then writes "m()" or "d()".
std::string RowList(const TPartialFunction& f, bool undefined) {
  std::string list;
  for (std::uint64_t row = 0; row < f.Values.RowCount(); ++row)
    if ((undefined ? f.Undefined : f.Values).Row(row))
      list += (list.empty() ? "" : ", ") + std::to_string(row);
  return list;
}

// Each function written as a vector, as row numbers and, without undefined
// rows, as its number reads back to the same values, and the table writes
// those values row by row.
TEST(FunctionValues, VectorsRowsAndNumbersRoundTripThroughTheTable) {
  // The fixed seed gives the same functions on each run, so a failure can be repeated.
  std::mt19937 random(19);
  for (int trial = 0; trial < 300; ++trial) {
    const std::int32_t n = trial % 9;
    // As 9 is a multiple of 3, n of 0, 3 and 6 always come without undefined rows and the other
    // sizes always ask for them. The number form is therefore sure to be tried at those three
    // sizes, and elsewhere only when no row happened to be left undefined.
    const bool undefined = trial % 3 != 0;
    const TPartialFunction f = RandomFunction(random, n, undefined);
    const std::string vector = VectorString(f);
    ASSERT_EQ(TableColumn(f), vector) << n;

    // A vector's length fixes n, so it is read without a count. A row list needs one: 01000000
    // lists only row 1, which says nothing of the six zeros after it.
    std::vector<std::pair<std::string, std::optional<std::int32_t>>> texts = {
        {VectorLine(f), std::nullopt},
        {"Σm(" + RowList(f, false) + ") d(" + RowList(f, true) + ")", n},
    };
    // A number has no digit for an undefined row, and FunctionNumber gives no value past
    // MaxNumberedVariables, so both conditions must hold before the result is dereferenced.
    if (!f.HasUndefined() && n <= MaxNumberedVariables)
      texts.push_back({"№" + *FunctionNumber(f.Values), n});
    for (const auto& [text, count] : texts) {
      const TValuesParse parsed = ParseFunctionValues(text, count);
      ASSERT_TRUE(parsed.Ok) << text << ": " << parsed.Error;
      EXPECT_EQ(TableColumn(parsed.Function), vector) << text;
    }
  }
}

// The same text can mean different things depending on n. "0,1" is a vector when n = 1, since it
// has exactly 2^1 values, but lists rows 0 and 1 when n = 3. Without n the highest row sets the
// size: 6 in "1,3,5,6" needs 8 rows. In a number row 0 is the most significant bit, so 105 with n
// = 3 is 01101001.
TEST(FunctionValues, FormsAreToldByTheirText) {
  const struct {
    const char* Name;
    const char* Text;
    // Empty braces in the cases mean that no variable count is passed.
    std::optional<std::int32_t> N;
    TValuesForm Form;
    const char* Vector;
  } cases[] = {
      {"vector", "0110 1001", {}, TValuesForm::Vector, "01101001"},
      {"vector, commas and undefined", "0,1,-,*", {}, TValuesForm::Vector, "01--"},
      {"vector as the window writes it", "f = (0110 1001)", {}, TValuesForm::Vector, "01101001"},
      {"vector in brackets with its names", "f(x, y) = (1000)", {}, TValuesForm::Vector, "1000"},
      {"constant", "1", {}, TValuesForm::Vector, "1"},
      {"rows, n from the highest", "1,3,5,6", {}, TValuesForm::Rows, "01010110"},
      {"rows with n", "1 3", 2, TValuesForm::Rows, "0101"},
      {"single 0s and 1s with n are rows", "0,1", 3, TValuesForm::Rows, "11000000"},
      {"single 0s and 1s of 2^n values are a vector", "0,1", 1, TValuesForm::Vector, "01"},
      {"sigma with don't-cares", "Σm(1,3) + d(0, 2)", {}, TValuesForm::Rows, "-1-1"},
      {"m and d in either order", "d(7) m(0)", {}, TValuesForm::Rows, "1000000-"},
      {"empty m", "m() d(1)", 1, TValuesForm::Rows, "0-"},
      {"number", "105", 3, TValuesForm::Number, "01101001"},
      {"number sign", "№ 6", 2, TValuesForm::Number, "0110"},
      {"hash, leading zeros", "#0001", 2, TValuesForm::Number, "0001"},
      {"zero or one with n is a number", "1", 2, TValuesForm::Number, "0001"},
      {"largest number", "255", 3, TValuesForm::Number, "11111111"},
  };
  for (const auto& c : cases) {
    const TValuesParse parsed = ParseFunctionValues(c.Text, c.N);
    ASSERT_TRUE(parsed.Ok) << c.Name << ": " << parsed.Error;
    EXPECT_EQ(parsed.Form, c.Form) << c.Name;
    EXPECT_EQ(VectorString(parsed.Function), c.Vector) << c.Name;
  }
}

// Every error names what is wrong, and where: its 1-based span counts
// characters ("Σ" is one), end exclusive.
TEST(FunctionValues, ErrorsSayWhatAndWhere) {
  const struct {
    const char* Name;
    const char* Text;
    std::optional<std::int32_t> N;
    const char* Message;
    // For a wrong length the span marks the surplus or the place where values run out: in "0110
    // 10" the two values past the first four are characters 6 and 7, while "0110" with n = 3 is
    // marked at 5, just after its end.
    std::int32_t Start, End;
  } cases[] = {
      {"empty", "  ", {}, "Функция не задана", 1, 3},
      {"length not a power of two",
       "0110 10",
       {},
       "В векторе 6 значений, а длина вектора — "
       "степень двойки: 4 (n = 2) или 8 (n = 3)",
       6,
       8},
      {"too short for n", "0110", 3, "Для n = 3 нужно 8 значений, а в векторе 4", 5, 6},
      {"too long for n", "0110 1", 2, "Для n = 2 нужно 4 значений, а в векторе 5", 6, 7},
      {"other character", "01a0", {}, "Недопустимый символ «a»", 3, 4},
      {"other character after sigma", "Σm(1, x)", {}, "Недопустимый символ «x»", 7, 8},
      {"undefined in a row list", "m(1,-)", {}, "Недопустимый символ «-»", 5, 6},
      {"unclosed", "Σm(1,3", {}, "Не хватает «)»", 7, 8},
      {"row past the table", "Σm(1, 9)", 3, "Строки 9 нет: при n = 3 строки нумеруются от 0 до 7",
       7, 8},
      {"row twice", "m(1,3,1)", {}, "Строка 1 названа дважды", 7, 8},
      {"row in m and d", "m(1) d(1)", {}, "Строка 1 названа и в m(…), и в d(…)", 8, 9},
      {"number without n",
       "105",
       {},
       "Номер функции 105 задаётся вместе с числом переменных n",
       1,
       4},
      {"number too large", "256", 3, "Номер 256 больше наибольшего при n = 3 (2^8 − 1)", 1, 4},
      {"number past its variables", "#5", 11, "Номер функции задаётся не более чем для 10", 2, 3},
      {"number sign alone", "№", {}, "После «№» ожидается номер функции", 2, 3},
      {"n out of range", "01", 31, "Число переменных — от 0 до 30", 1, 3},
      {"bytes that are not UTF-8", "01\xff", {}, "Недопустимый символ «\uFFFD»", 3, 4},
  };
  for (const auto& c : cases) {
    const TValuesParse parsed = ParseFunctionValues(c.Text, c.N);
    ASSERT_FALSE(parsed.Ok) << c.Name;
    // Searching backwards from position 0 can match only at the start, so Message is a required
    // prefix and the full error may say more.
    EXPECT_EQ(parsed.Error.rfind(c.Message, 0), 0u) << c.Name << ": " << parsed.Error;
    EXPECT_EQ(parsed.ErrorStart, c.Start) << c.Name;
    EXPECT_EQ(parsed.ErrorEnd, c.End) << c.Name;
  }
}

// Vectors of 8 values are written in groups of four, the one of 32 in groups of eight. Numbers are
// compared as decimal text because they outgrow built-in integers: ten variables already give 1024
// bits.
TEST(FunctionValues, LinesNumbersAndNames) {
  const TValuesParse xorAll = ParseFunctionValues("0110 1001");
  EXPECT_EQ(VectorLine(xorAll.Function), "f = (0110 1001)");
  EXPECT_EQ(FunctionNumber(xorAll.Function.Values), "105");
  const TValuesParse wide = ParseFunctionValues(std::string(32, '1'));
  EXPECT_EQ(VectorLine(wide.Function), "f = (11111111 11111111 11111111 11111111)");
  EXPECT_EQ(FunctionNumber(wide.Function.Values), "4294967295");
  EXPECT_EQ(FunctionNumber(TTruthVector(MaxNumberedVariables + 1)), std::nullopt);
  // 2^1024 - 1 has 309 digits, ending ...137215.
  TTruthVector all(MaxNumberedVariables);
  for (std::uint64_t row = 0; row < all.RowCount(); ++row)
    all.SetRow(row, true);
  const std::string big = *FunctionNumber(all);
  EXPECT_EQ(big.size(), 309u);
  EXPECT_EQ(big.substr(big.size() - 6), "137215");
  const TValuesParse back = ParseFunctionValues(big, MaxNumberedVariables);
  ASSERT_TRUE(back.Ok) << back.Error;
  EXPECT_EQ(VectorString(back.Function.Values), VectorString(all));
  EXPECT_EQ(DefaultNames(3), (TNames{"a", "b", "c"}));
  // Index 26 is the first name after the 26 single letters, and 29 is three further on.
  EXPECT_EQ(DefaultNames(30)[26], "aa");
  EXPECT_EQ(DefaultNames(30)[29], "ad");
}

// The analysis of values reads undefined rows as 0 everywhere but in the
// minimal forms; the JSON writes them as "-".
TEST(FunctionValues, AnalysisOfValuesWritesTheVector) {
  const TValuesParse parsed = ParseFunctionValues("01-1 0110");
  ASSERT_TRUE(parsed.Ok);
  const auto report = AnalyzeValues(parsed.Function, DefaultNames(3));
  ASSERT_TRUE(report);
  // Row 2 is undefined and so has no term here; the four terms are rows 1, 3, 5 and 6, with a as
  // the highest bit of the row number.
  EXPECT_EQ(report->Sdnf.Text, "!a & !b & c | !a & b & c | a & !b & c | a & b & !c");
  const std::string json = ReportJson(*report);
  EXPECT_NE(json.find("\"true_rows\": 4, \"vector\": \"01-10110\","), std::string::npos) << json;
  const std::string text = ReportText(*report);
  EXPECT_NE(text.find("Вектор значений: f = (01-1 0110)\nНеопределённых строк: 1;"),
            std::string::npos)
      << text;
}

// The fewest terms, then literals, of any set of cubes inside allowed that
// covers every row of needed: by trying, for the first row not covered,
// each cube that holds it.
std::pair<std::size_t, std::int32_t> SmallestCover(std::uint32_t allowed, std::uint32_t needed,
                                                   std::int32_t n) {
  std::vector<TCube> cubes;
  // Serves both as the mask of all n variables and as the highest row number. Sets of rows are
  // 32-bit masks here, so n may be at most 5.
  const std::uint32_t full = (1u << n) - 1;
  // Goes through every cube: care picks the variables it fixes, and value runs down through the
  // subsets of care. For care = 101 the values are 101, 100, 001 and 000. The break at 0 is needed
  // because the next step would wrap round to care again.
  for (std::uint32_t care = 0; care <= full; ++care)
    for (std::uint32_t value = care;; value = (value - 1) & care) {
      std::uint32_t rows = 0;
      for (std::uint32_t row = 0; row <= full; ++row)
        rows |= TCube{care, value}.Contains(row) ? 1u << row : 0;
      // A cube that holds even one row outside allowed can't be part of a cover.
      if ((rows & ~allowed) == 0)
        cubes.push_back({care, value});
      if (value == 0)
        break;
    }
  // Pairs compare by the number of terms first and literals second. 99 is above any real cover,
  // which needs at most one cube per row; the caller keeps needed within allowed, so one-row cubes
  // always make some cover.
  std::pair<std::size_t, std::int32_t> best{99, 0};
  std::vector<TCube> chosen;
  // A lambda can't name itself, so it is passed to itself as self in order to recurse.
  auto search = [&](auto&& self, std::uint32_t left, std::int32_t literals) -> void {
    if (left == 0) {
      best = std::min(best, std::make_pair(chosen.size(), literals));
      return;
    }
    // Only a branch that must end with more terms than the best is cut. One with an equal count
    // goes on, since it may have fewer literals.
    if (chosen.size() + 1 > best.first)
      return;
    // Whatever the cover, one of its cubes must hold this row, so trying only those cubes misses
    // no solution.
    const auto row = static_cast<std::uint32_t>(std::countr_zero(left));
    for (const TCube& cube : cubes) {
      if (!cube.Contains(row))
        continue;
      std::uint32_t rows = 0;
      for (std::uint32_t r = 0; r <= full; ++r)
        rows |= cube.Contains(r) ? 1u << r : 0;
      chosen.push_back(cube);
      self(self, left & ~rows, literals + cube.Literals());
      chosen.pop_back();
    }
  };
  search(search, needed, 0);
  return best;
}

std::int32_t LiteralCount(const TCubes& cubes) {
  std::int32_t count = 0;
  for (const TCube& cube : cubes)
    count += cube.Literals();
  return count;
}

// The analysis of values chooses the undefined rows freely for its minimal
// ДНФ and КНФ: each is as small as the smallest form right on the defined
// rows, found by trying every cover, and both are right there.
TEST(FunctionValues, MinimalFormsUseUndefinedRows) {
  std::mt19937 random(41);
  for (int trial = 0; trial < 300; ++trial) {
    // With n from 1 to 4 there are at most 16 rows, so the first word holds the whole table and
    // narrowing it to 32 bits loses nothing.
    const std::int32_t n = 1 + trial % 4;
    const TPartialFunction f = RandomFunction(random, n, true);
    const auto report = AnalyzeValues(f, DefaultNames(n));
    ASSERT_TRUE(report);
    const auto ones = static_cast<std::uint32_t>(f.Values.Words[0]);
    const auto undefined = static_cast<std::uint32_t>(f.Undefined.Words[0]);
    // The complement also sets the bits beyond the last row; masking with ValidBits keeps them
    // from being counted as zeros.
    const auto zeros = static_cast<std::uint32_t>(f.Values.ValidBits()) & ~ones & ~undefined;
    const std::string name = VectorString(f);
    const auto dnf = SmallestCover(ones | undefined, ones, n);
    EXPECT_EQ(report->MinDnfTerms.size(), dnf.first) << name;
    EXPECT_EQ(LiteralCount(report->MinDnfTerms), dnf.second) << name;
    // The КНФ is checked through its zeros: each clause is kept as the cube of rows where it is
    // false, so the same search applies with zeros in place of ones.
    const auto cnf = SmallestCover(zeros | undefined, zeros, n);
    EXPECT_EQ(report->MinCnfTerms.size(), cnf.first) << name;
    EXPECT_EQ(LiteralCount(report->MinCnfTerms), cnf.second) << name;
    for (std::uint32_t row = 0; row < (1u << n); ++row) {
      if (undefined & (1u << row))
        continue;
      const bool value = (ones >> row) & 1;
      const auto holds = [row](const TCube& cube) { return cube.Contains(row); };
      EXPECT_EQ(std::any_of(report->MinDnfTerms.begin(), report->MinDnfTerms.end(), holds), value)
          << name << " row " << row;
      // A row inside any of these cubes makes its clause false and the whole КНФ 0, hence none_of
      // where the ДНФ has any_of.
      EXPECT_EQ(std::none_of(report->MinCnfTerms.begin(), report->MinCnfTerms.end(), holds), value)
          << name << " row " << row;
    }
  }
}

} // namespace
} // namespace qd
