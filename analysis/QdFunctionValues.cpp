// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdFunctionValues.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace qd {

namespace {

// One character of the text and where it stands (1-based, in characters).
struct TChar {
  char32_t Code;
  // Counted in characters rather than bytes, so that an error points at the right place after
  // letters of several bytes.
  std::int32_t Position;
};

// Bytes that are not UTF-8 each read as one character that fits no form.
std::vector<TChar> Decode(std::string_view text) {
  std::vector<TChar> chars;
  std::int32_t position = 1;
  for (std::size_t i = 0; i < text.size(); ++position) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length. Bytes 0x80 to 0xC1 get 0: they are continuation bytes, or
    // leads that could only start an overlong form.
    const std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    char32_t code = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
    // A sequence cut off by the end of the text is invalid, and this test also keeps the loop
    // below from reading past it.
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      valid = (c & 0xC0) == 0x80;
      // Each continuation byte adds six bits: for Σ, bytes CE A3, 0x0E moves up to 0x380 and 0x23
      // makes it 0x3A3.
      code = (code << 6) | (c & 0x3F);
    }
    chars.push_back({valid ? code : char32_t{0xFFFD}, position});
    // After a bad sequence only one byte is passed over, so a valid character right behind it is
    // still read.
    i += valid ? length : 1;
  }
  return chars;
}

// The reverse of Decode, needed to quote a character in an error message. A byte that was not
// UTF-8 is quoted as the replacement character.
std::string Utf8(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsSeparator(char32_t c) { return IsSpace(c) || c == ','; }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
// Both "-" and "*" mark a row whose value is undefined.
bool IsValue(char32_t c) { return c == '0' || c == '1' || c == '-' || c == '*'; }

// A run of digits, or one value character of a vector.
struct TToken {
  // Kept as digits, because a function number can be far too long for a 64-bit integer. RowNumber
  // and SetNumber convert it.
  std::string Text;
  std::int32_t Start, End; // 1-based, end exclusive
};

// Reads one text once. Read picks the form, the other readers split the text into tokens or
// values, and ReadVector, SetRows and SetNumber build the function. Every step that fails leaves
// its error in FResult and returns false, which is passed straight up.
class TValuesReader {
public:
  TValuesReader(std::string_view text, std::optional<std::int32_t> n)
      : FChars(Decode(text)), FN(n) {
    // The position just past the last character, where errors about something missing are placed.
    FEnd = FChars.empty() ? 1 : FChars.back().Position + 1;
  }

  TValuesParse Read();

private:
  // Only the first error is kept. The marked range is at least one character wide, and the false
  // returned lets callers report and leave in one statement.
  bool Fail(std::string message, std::int32_t start, std::int32_t end) {
    if (FResult.Error.empty()) {
      FResult.Error = std::move(message);
      FResult.ErrorStart = start;
      FResult.ErrorEnd = std::max(end, start + 1);
    }
    return false;
  }
  // An index past the last character is allowed and points at the end of the text.
  bool FailAt(std::size_t i, std::string message) {
    const std::int32_t at = i < FChars.size() ? FChars[i].Position : FEnd;
    return Fail(std::move(message), at, at + 1);
  }
  bool BadCharacter(std::size_t i);
  std::size_t SkipSpaces(std::size_t i) const {
    while (i < FChars.size() && IsSpace(FChars[i].Code))
      ++i;
    return i;
  }
  // False past the end, so callers can look ahead without checking the size.
  bool Has(std::size_t i, char32_t c) const { return i < FChars.size() && FChars[i].Code == c; }
  std::size_t SkipFunctionName(std::size_t i);
  bool IsRowsForm(std::size_t i) const;

  bool ReadRowsForm(std::size_t i);
  // Leaves i just after the closing bracket.
  bool ReadList(std::size_t& i, std::vector<TToken>& numbers);
  bool ReadNumberForm(std::size_t i);
  bool ReadPlain(std::size_t i);
  bool ReadVector(const std::vector<TChar>& values);
  bool SetRows(const std::vector<TToken>& ones, const std::vector<TToken>& undefined);
  bool SetNumber(const TToken& number);

  std::vector<TChar> FChars;
  // Empty when the number of variables is to be worked out from the text.
  std::optional<std::int32_t> FN;
  std::int32_t FEnd;
  TValuesParse FResult;
};

// The index must be that of a real character, since it is quoted; callers test for the end of the
// text first.
bool TValuesReader::BadCharacter(std::size_t i) {
  return FailAt(i, "Недопустимый символ «" + Utf8(FChars[i].Code) +
                       "»: вектор значений пишется из 0, 1, - и *, номера строк — числами "
                       "через запятую");
}

// "f =" or "f(x1, x2) =" before a vector.
std::size_t TValuesReader::SkipFunctionName(std::size_t i) {
  if (i >= FChars.size() || !IsLetter(FChars[i].Code))
    return i;
  std::size_t j = i;
  // The search for "=" stops at a sum sign, which belongs to a row list. In "m(1,3)" no "=" turns
  // up, so nothing is skipped and the "m" is left for IsRowsForm.
  while (j < FChars.size() && FChars[j].Code != '=' && FChars[j].Code != U'Σ' &&
         FChars[j].Code != U'∑')
    ++j;
  return Has(j, '=') ? SkipSpaces(j + 1) : i;
}

// A sum sign is enough by itself, but a letter counts only with a bracket after it, spaces allowed
// between.
bool TValuesReader::IsRowsForm(std::size_t i) const {
  if (Has(i, U'Σ') || Has(i, U'∑'))
    return true;
  for (const char32_t letter : {U'm', U'M', U'd', U'D'})
    if (Has(i, letter) && Has(SkipSpaces(i + 1), '('))
      return true;
  return false;
}

TValuesParse TValuesReader::Read() {
  // Checked before anything else, because n is later used as a shift count and to size the table.
  if (FN && (*FN < 0 || *FN > MaxTableVariables)) {
    Fail("Число переменных — от 0 до " + std::to_string(MaxTableVariables), 1, FEnd);
    return FResult;
  }
  std::size_t i = SkipSpaces(0);
  if (i == FChars.size()) {
    Fail("Функция не задана: введите вектор значений, номера истинных строк или номер функции", 1,
         FEnd);
    return FResult;
  }
  // The name must go before the form is chosen, since the tests below look at the first character.
  // After a bare "f =" nothing is left, and ReadPlain reports that there are no values.
  i = SkipFunctionName(i);
  bool ok;
  if (IsRowsForm(i)) {
    FResult.Form = TValuesForm::Rows;
    ok = ReadRowsForm(i);
  } else if (Has(i, U'№') || Has(i, '#')) {
    FResult.Form = TValuesForm::Number;
    ok = ReadNumberForm(i + 1);
  } else {
    ok = ReadPlain(i);
  }
  // A failed read can leave the function partly filled, so Ok has to be looked at before it is
  // used.
  FResult.Ok = ok;
  return FResult;
}

// numbers { separator numbers } up to a ")", which is taken too.
bool TValuesReader::ReadList(std::size_t& i, std::vector<TToken>& numbers) {
  // Commas and spaces separate alike and may repeat, and the list may be empty.
  for (;;) {
    i = SkipSpaces(i);
    if (Has(i, ')')) {
      ++i;
      return true;
    }
    if (i >= FChars.size())
      return FailAt(i, "Не хватает «)»");
    if (FChars[i].Code == ',') {
      ++i;
      continue;
    }
    if (!IsDigit(FChars[i].Code))
      return BadCharacter(i);
    TToken number{{}, FChars[i].Position, 0};
    for (; i < FChars.size() && IsDigit(FChars[i].Code); ++i)
      number.Text += static_cast<char>(FChars[i].Code);
    number.End = i < FChars.size() ? FChars[i].Position : FEnd;
    numbers.push_back(std::move(number));
  }
}

// [Σ] m(list) [[+] [Σ] d(list)], in either order.
bool TValuesReader::ReadRowsForm(std::size_t i) {
  std::vector<TToken> ones, undefined;
  bool seenOnes = false, seenUndefined = false;
  // Plus signs and commas between the groups are passed over, however many there are.
  while ((i = SkipSpaces(i)) < FChars.size()) {
    if (FChars[i].Code == '+' || FChars[i].Code == ',') {
      ++i;
      continue;
    }
    const std::size_t groupStart = i;
    if (Has(i, U'Σ') || Has(i, U'∑'))
      i = SkipSpaces(i + 1);
    // A sum sign without a letter means the rows where the function is 1, so "Σ(1,3)" reads as
    // "m(1,3)".
    bool dontCare = false;
    if (Has(i, 'd') || Has(i, 'D') || Has(i, 'm') || Has(i, 'M')) {
      dontCare = Has(i, 'd') || Has(i, 'D');
      i = SkipSpaces(i + 1);
    }
    if (!Has(i, '('))
      return i < FChars.size() ? BadCharacter(i) : FailAt(i, "Не хватает «(»");
    // Each list may be given once. The error marks the group from its sum sign or letter to its
    // bracket.
    bool& seen = dontCare ? seenUndefined : seenOnes;
    if (seen)
      return Fail(dontCare ? "Список d(…) задан дважды" : "Список m(…) задан дважды",
                  FChars[groupStart].Position, FChars[i].Position + 1);
    seen = true;
    ++i;
    if (!ReadList(i, dontCare ? undefined : ones))
      return false;
  }
  // The lists are handed over together, because a row must not be in both. With "m()" alone the
  // function is 0 on every row.
  return SetRows(ones, undefined);
}

// Starts just after the "№" or "#". One run of digits is taken, and anything but spaces after it
// is refused.
bool TValuesReader::ReadNumberForm(std::size_t i) {
  i = SkipSpaces(i);
  TToken number{{}, i < FChars.size() ? FChars[i].Position : FEnd, 0};
  for (; i < FChars.size() && IsDigit(FChars[i].Code); ++i)
    number.Text += static_cast<char>(FChars[i].Code);
  number.End = i < FChars.size() ? FChars[i].Position : FEnd;
  if (number.Text.empty())
    return i < FChars.size() ? BadCharacter(i) : FailAt(i, "После «№» ожидается номер функции");
  i = SkipSpaces(i);
  if (i < FChars.size())
    return BadCharacter(i);
  return SetNumber(number);
}

// Digits, "-" and "*" between separators, perhaps in brackets: a vector, a
// row list or a number, as the header tells.
bool TValuesReader::ReadPlain(std::size_t i) {
  // Trailing spaces are cut first, so that a closing bracket is the last character. The bracket
  // pair is then dropped from both ends.
  std::size_t last = FChars.size();
  while (last > i && IsSpace(FChars[last - 1].Code))
    --last;
  if (Has(i, '(')) {
    if (FChars[last - 1].Code != ')')
      return FailAt(last, "Не хватает «)»");
    ++i;
    --last;
  }
  std::vector<TToken> tokens;
  std::vector<TChar> values;
  // These decide below how the text is meant: whether it has only value characters, whether each
  // token is one character long, and whether some row is undefined.
  bool onlyValues = true, allSingle = true, anyUndefined = false;
  while (i < last) {
    const char32_t c = FChars[i].Code;
    if (IsSeparator(c)) {
      ++i;
      continue;
    }
    if (!IsDigit(c) && c != '-' && c != '*')
      return BadCharacter(i);
    TToken token{{}, FChars[i].Position, 0};
    std::size_t j = i;
    if (IsDigit(c))
      for (; j < last && IsDigit(FChars[j].Code); ++j)
        token.Text += static_cast<char>(FChars[j].Code);
    else
      token.Text = static_cast<char>(FChars[j++].Code);
    token.End = j < FChars.size() ? FChars[j].Position : FEnd;
    // A run of digits is one token but several values: "0110 1001" gives two tokens and eight
    // values, and both readings are kept until the choice is made.
    for (std::size_t k = i; k < j; ++k) {
      onlyValues = onlyValues && IsValue(FChars[k].Code);
      anyUndefined = anyUndefined || !IsDigit(FChars[k].Code);
      values.push_back(FChars[k]);
    }
    allSingle = allSingle && j == i + 1;
    tokens.push_back(std::move(token));
    i = j;
  }
  if (tokens.empty())
    return Fail("Функция не задана: значений нет", 1, FEnd);
  // A digit from 2 to 9 can't be a value, so the text holds numbers. With n given, single 0s and
  // 1s are also numbers when they don't fill the table: for n = 3, "0, 1" names two rows. Without
  // n it is a vector of two values, and "0110" for n = 3 stays a vector, of the wrong length.
  const bool numbers =
      !onlyValues || (FN && !anyUndefined && allSingle && values.size() != (std::size_t{1} << *FN));
  if (!numbers)
    return ReadVector(values);
  // A single number is the function's number, several are rows.
  if (tokens.size() == 1) {
    FResult.Form = TValuesForm::Number;
    return SetNumber(tokens[0]);
  }
  FResult.Form = TValuesForm::Rows;
  return SetRows(tokens, {});
}

// For 6 values the text offers 4 (n = 2) or 8 (n = 3). The longer one is left out when it would
// pass the limit on variables. The count must be at least 1.
std::string LengthChoice(std::size_t count) {
  const auto below = static_cast<std::int32_t>(std::bit_width(count) - 1);
  std::string text =
      std::to_string(std::size_t{1} << below) + " (n = " + std::to_string(below) + ")";
  if (below < MaxTableVariables)
    text += " или " + std::to_string(std::size_t{2} << below) +
            " (n = " + std::to_string(below + 1) + ")";
  return text;
}

bool TValuesReader::ReadVector(const std::vector<TChar>& values) {
  FResult.Form = TValuesForm::Vector;
  const std::size_t count = values.size();
  // Without n the wanted length is the largest power of two not above the count, so the two are
  // equal only when the count is a power of two itself.
  const std::size_t wanted =
      FN ? std::size_t{1} << *FN : std::bit_floor(std::min(count, std::size_t{1} << 30));
  if (count != wanted) {
    const std::string message =
        FN ? "Для n = " + std::to_string(*FN) + " нужно " + std::to_string(wanted) +
                 " значений, а в векторе " + std::to_string(count)
           : "В векторе " + std::to_string(count) +
                 " значений, а длина вектора — степень двойки: " + LengthChoice(count);
    const std::int32_t end = values.back().Position + 1;
    // Surplus values are marked from the first one too many; for 6 values without n that is the
    // fifth. Too few, possible only with n given, are marked after the last value.
    if (count > wanted) // the values past the table
      return Fail(message, values[wanted].Position, end);
    return Fail(message, end, end + 1);
  }
  // The count is a power of two here, so its trailing zeros are the number of variables: 8 values
  // give 3.
  FResult.Function = TPartialFunction(static_cast<std::int32_t>(std::countr_zero(count)));
  for (std::size_t row = 0; row < count; ++row) {
    const char32_t c = values[row].Code;
    // The first value is row 0. An undefined row is set only in Undefined and stays 0 in Values,
    // so no row is in both.
    if (c == '1')
      FResult.Function.Values.SetRow(row, true);
    else if (c != '0')
      FResult.Function.Undefined.SetRow(row, true);
  }
  return true;
}

// The row number, or none when it is past 2^limit - 1.
std::optional<std::uint64_t> RowNumber(const std::string& digits, std::int32_t limit) {
  std::uint64_t value = 0;
  for (const char c : digits) {
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after every digit, which stops a long number before it can overflow. With a limit of
    // 3, "7" passes and "8" is refused, as 8 >> 3 is 1. Leading zeros do no harm.
    if (value >> limit)
      return std::nullopt;
  }
  return value;
}

bool TValuesReader::SetRows(const std::vector<TToken>& ones, const std::vector<TToken>& undefined) {
  // All numbers are converted before the table is made, because without n the highest row decides
  // its size.
  std::vector<std::uint64_t> rows[2];
  const std::int32_t limit = FN.value_or(MaxTableVariables);
  std::uint64_t highest = 0;
  for (int list = 0; list < 2; ++list)
    for (const TToken& token : list == 0 ? ones : undefined) {
      const auto row = RowNumber(token.Text, limit);
      if (!row)
        return Fail(FN ? "Строки " + token.Text + " нет: при n = " + std::to_string(*FN) +
                             " строки нумеруются от 0 до " +
                             std::to_string((std::uint64_t{1} << *FN) - 1)
                       : "Строки " + token.Text + " нет: переменных не больше " +
                             std::to_string(MaxTableVariables),
                    token.Start, token.End);
      rows[list].push_back(*row);
      highest = std::max(highest, *row);
    }
  // Row 5 needs 3 bits and so 3 variables. If the highest row is 0, or no row is named, there is
  // still one variable.
  const std::int32_t n =
      FN.value_or(std::max<std::int32_t>(1, static_cast<std::int32_t>(std::bit_width(highest))));
  FResult.Function = TPartialFunction(n);
  for (int list = 0; list < 2; ++list)
    for (std::size_t k = 0; k < rows[list].size(); ++k) {
      const std::uint64_t row = rows[list][k];
      const TToken& token = (list == 0 ? ones : undefined)[k];
      // The rows of the first list are all set before the second is looked at, so a row found in
      // Values during the second pass was named in both lists. In the other cases it was named
      // twice in the same one.
      const bool inOnes = FResult.Function.Values.Row(row);
      if (inOnes || FResult.Function.Undefined.Row(row))
        return Fail("Строка " + std::to_string(row) +
                        (inOnes == (list == 0) ? " названа дважды" : " названа и в m(…), и в d(…)"),
                    token.Start, token.End);
      (list == 0 ? FResult.Function.Values : FResult.Function.Undefined).SetRow(row, true);
    }
  return true;
}

// Halves a decimal number written in digits; returns the remainder.
int Halve(std::string& digits) {
  // Long division from the highest digit: "13" becomes "06" with remainder 1, and the leading zero
  // is then dropped.
  int carry = 0;
  for (char& c : digits) {
    const int value = carry * 10 + (c - '0');
    c = static_cast<char>('0' + value / 2);
    carry = value % 2;
  }
  // Zero becomes an empty string, which is what ends the loop in SetNumber.
  const std::size_t first = digits.find_first_not_of('0');
  digits.erase(0, first == std::string::npos ? digits.size() : first);
  return carry;
}

// The number's binary digits are the value vector, row 0 the highest. They are taken off from the
// lowest by halving the decimal text, as the number outgrows 64 bits once n passes 6.
bool TValuesReader::SetNumber(const TToken& number) {
  if (!FN)
    return Fail("Номер функции " + number.Text + " задаётся вместе с числом переменных n",
                number.Start, number.End);
  if (*FN > MaxNumberedVariables)
    return Fail("Номер функции задаётся не более чем для " + std::to_string(MaxNumberedVariables) +
                    " переменных",
                number.Start, number.End);
  FResult.Function = TPartialFunction(*FN);
  const std::uint64_t rows = std::uint64_t{1} << *FN;
  std::string digits = number.Text;
  // A number of nothing but zeros becomes empty, so the loop is skipped and the function is 0
  // everywhere.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  for (std::uint64_t bit = 0; !digits.empty(); ++bit) {
    // Digits left over after one bit for each row mean the number doesn't fit the table.
    if (bit == rows)
      return Fail("Номер " + number.Text + " больше наибольшего при n = " + std::to_string(*FN) +
                      " (2^" + std::to_string(rows) + " − 1)",
                  number.Start, number.End);
    // Bit 0 is the last row. For n = 2 the number 6 gives 0, 1, 1, which sets rows 2 and 1: the
    // vector 0110.
    if (Halve(digits))
      FResult.Function.Values.SetRow(rows - 1 - bit, true);
  }
  return true;
}

std::string Grouping(std::string values) {
  // Up to 16 values stand in fours, longer vectors in eights.
  const std::size_t group = values.size() <= 16 ? 4 : 8;
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0 && i % group == 0)
      out += ' ';
    out += values[i];
  }
  return out;
}

} // namespace

bool TPartialFunction::HasUndefined() const {
  return std::any_of(Undefined.Words.begin(), Undefined.Words.end(),
                     [](std::uint64_t w) { return w != 0; });
}

TNames DefaultNames(std::int32_t variableCount) {
  TNames names;
  for (std::int32_t i = 0; i < variableCount; ++i) {
    std::string name;
    // Works like spreadsheet columns: a to z, then aa. Index 26 writes "a", goes on with 26 / 26 -
    // 1 = 0 and puts another "a" in front. Without the - 1 it would be "ba".
    for (std::int32_t k = i; k >= 0; k = k / 26 - 1)
      name.insert(name.begin(), static_cast<char>('a' + k % 26));
    names.push_back(std::move(name));
  }
  return names;
}

TNames IndexedNames(std::int32_t variableCount) {
  TNames names;
  for (std::int32_t i = 1; i <= variableCount; ++i)
    names.push_back("x" + std::to_string(i));
  return names;
}

// Row 0 comes first, and an undefined row is written "-" even if it was read as "*".
std::string VectorString(const TPartialFunction& f) {
  std::string text(f.Values.RowCount(), '0');
  for (std::uint64_t row = 0; row < f.Values.RowCount(); ++row)
    text[row] = f.Undefined.Row(row) ? '-' : f.Values.Row(row) ? '1' : '0';
  return text;
}

std::string VectorString(const TTruthVector& f) {
  std::string text(f.RowCount(), '0');
  for (std::uint64_t row = 0; row < f.RowCount(); ++row)
    text[row] = f.Row(row) ? '1' : '0';
  return text;
}

// ParseFunctionValues can read this line back: the name is skipped, the brackets dropped and the
// spaces taken as separators.
std::string VectorLine(const TPartialFunction& f) {
  return "f = (" + Grouping(VectorString(f)) + ")";
}

std::string VectorLine(const TTruthVector& f) { return "f = (" + Grouping(VectorString(f)) + ")"; }

std::optional<std::string> FunctionNumber(const TTruthVector& f) {
  if (f.VariableCount > MaxNumberedVariables)
    return std::nullopt;
  // Decimal digits, lowest first, doubled and added to row by row.
  std::vector<std::uint8_t> digits{0};
  // Doubling before each row is added makes row 0 the highest bit, the same order as in SetNumber:
  // 0110 goes through 0, 1, 3 to 6.
  for (std::uint64_t row = 0; row < f.RowCount(); ++row) {
    int carry = f.Row(row) ? 1 : 0;
    for (std::uint8_t& d : digits) {
      // At most 9 * 2 + 1 = 19, so the carry is never more than 1.
      const int value = d * 2 + carry;
      d = static_cast<std::uint8_t>(value % 10);
      carry = value / 10;
    }
    // A digit is added only for a carry, so there are no leading zeros, and the zero function
    // gives "0".
    if (carry > 0)
      digits.push_back(static_cast<std::uint8_t>(carry));
  }
  std::string text;
  for (auto d = digits.rbegin(); d != digits.rend(); ++d)
    text += static_cast<char>('0' + *d);
  return text;
}

// A new reader for each text, since it keeps its first error and its result.
TValuesParse ParseFunctionValues(std::string_view text, std::optional<std::int32_t> variableCount) {
  return TValuesReader(text, variableCount).Read();
}

} // namespace qd
