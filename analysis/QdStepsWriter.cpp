// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdStepsWriter.h"

#include <algorithm>

#include "analysis/QdJson.h"
#include "analysis/QdNormalForms.h"
#include "analysis/QdNumerals.h"

namespace qd {

namespace {

// The word for a prime: implicants make a ДНФ, implicates (their clauses) a КНФ.
struct TNoun {
  // The three forms follow Russian counting: One for 1, Few for 2 to 4, Many for 5 and up. The
  // sentences below also use Few as the plain plural and Many after "двух" and "Простых", so all
  // three must be spelled out in full.
  const char* One;
  const char* Few;
  const char* Many;
};
// Both nouns are feminine, and the sentences below agree with that ("выбрана", "вычеркнута",
// "она"). Capital also relies on the first letter taking two bytes.
constexpr TNoun Implicant{"импликанта", "импликанты", "импликант"};
constexpr TNoun Implicate{"имплицента", "имплиценты", "имплицент"};

const TNoun& Noun(const TMinimizationSteps& steps) { return steps.Clauses ? Implicate : Implicant; }

std::string Count(std::uint64_t count, const TNoun& noun) {
  return CountText(count, noun.One, noun.Few, noun.Many);
}

// "Импликанта" at the start of a sentence: both words begin with "и", two bytes.
std::string Capital(const TNoun& noun) { return "И" + std::string(noun.One).substr(2); }

std::string Number(std::uint64_t number) { return std::to_string(number); }

// Up to the table limit the value is worked out and grouped, so n = 3 gives 8. A larger n stays in
// the form 2^n, which also bounds the shift.
std::string PowerOfTwo(std::int32_t n) {
  return n <= MaxTableVariables ? Grouped(std::uint64_t{1} << n) : "2^" + Number(n);
}

// One cube type serves both forms: Clauses decides whether it reads as a disjunction or a
// conjunction. Every place that prints a term goes through here, so the two readings cannot be
// mixed within one derivation.
std::string CubeText(const TMinimizationSteps& steps, const TCube& cube, const TNames& names) {
  return steps.Clauses ? ClauseText(cube, names) : ConjunctionText(cube, names);
}

std::string Pattern(const TMinimizationSteps& steps, const TCube& cube) {
  return CubePattern(cube, steps.VariableCount);
}

// The columns are positions in table.Rows, not row numbers, and are translated here. With Rows 1,
// 3, 7 the columns 0 and 2 print as "1, 7".
std::string RowList(const TCoverTable& table, const std::vector<std::size_t>& columns) {
  std::string text;
  for (std::size_t i = 0; i < columns.size(); ++i)
    text += (i > 0 ? ", " : "") + Number(table.Rows[columns[i]]);
  return text;
}

std::string NameList(const TNames& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i > 0 ? " " : "") + names[i];
  return text;
}

// Characters on screen, not bytes: names and signs may be beyond ASCII.
std::size_t Width(const std::string& text) {
  // In UTF-8 every byte after the first of a character has the form 10xxxxxx, so those bytes are
  // left out of the count. "×" is two bytes but counts as one.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string PadRight(std::string text, std::size_t width) {
  // Taking the smaller of the two widths keeps the unsigned subtraction from wrapping. A text
  // wider than the column comes back whole and unpadded.
  return text + std::string(width - std::min(width, Width(text)), ' ');
}

std::string PadLeft(const std::string& text, std::size_t width) {
  return std::string(width - std::min(width, Width(text)), ' ') + text;
}

std::string RoundHeading(const TMinimizationSteps& steps, std::size_t k) {
  const TGluingRound& round = steps.Rounds[k];
  // The index k is also the number of variables already glued away, so the first round has no such
  // remark. Stages are numbered from 1: k = 1 is headed "Этап 2" and speaks of one glued variable.
  return "Этап " + Number(k + 1) + ": " + CountText(round.Terms.size(), "терм", "терма", "термов") +
         (k == 0 ? ""
                 : " с " + Number(k) + " " +
                       WordAfter(k, "склеенной переменной", "склеенными переменными",
                                 "склеенными переменными")) +
         "\n";
}

std::string RoundGroups(const TMinimizationSteps& steps, const TGluingRound& round) {
  std::string text;
  // No term has -1 ones, so the first term always opens a group, even the one for zero ones.
  int group = -1;
  for (const TGluingTerm& term : round.Terms) {
    // Only Value is counted, not the mask, so a dash adds nothing as long as its bit in Value is
    // zero.
    const int ones = __builtin_popcount(term.Cube.Value);
    // A heading is written whenever the count differs from the term before. The terms must
    // therefore arrive ordered by their number of ones, or the same heading would appear more than
    // once.
    if (ones != group) {
      text += (group >= 0 ? "\n" : "") + std::string("  ") +
              CountText(static_cast<std::uint64_t>(ones), "единица", "единицы", "единиц") + ":";
      group = ones;
    }
    text += " " + Pattern(steps, term.Cube);
  }
  return text + "\n";
}

std::string RoundGluings(const TMinimizationSteps& steps, std::size_t k) {
  const TGluingRound& round = steps.Rounds[k];
  // This return also keeps the last round from looking for a following one: the code below reads
  // Rounds[k + 1], so a round with gluings must have a successor.
  if (round.Gluings.empty())
    return "  Склеиваемых пар нет.\n";
  std::string text = "  Склеиваются (отличаются в одной переменной):\n";
  // First and Second are positions in this round's terms, while Result is a position in the next
  // round's. A line reads, for example, "001 + 011 → 0-1".
  for (const TGluing& g : round.Gluings)
    text += "    " + Pattern(steps, round.Terms[g.First].Cube) + " + " +
            Pattern(steps, round.Terms[g.Second].Cube) + " → " +
            Pattern(steps, steps.Rounds[k + 1].Terms[g.Result].Cube) + "\n";
  return text;
}

std::string RoundPrimes(const TMinimizationSteps& steps, const TGluingRound& round,
                        const TNames& names) {
  std::string text;
  // A term that took part in no gluing cannot be widened further, which is what makes it prime. A
  // round where every term was glued adds no line at all.
  for (const TGluingTerm& term : round.Terms)
    if (!term.Glued)
      text += std::string(text.empty() ? "" : ", ") + Pattern(steps, term.Cube) + " (" +
              CubeText(steps, term.Cube, names) + ")";
  if (text.empty())
    return {};
  return std::string("  Не склеились — простые ") + Noun(steps).Few + ": " + text + "\n";
}

// For each column, the number of the step that struck it (0: never).
std::vector<std::size_t> StruckAt(const TCoverTable& table) {
  // The vector starts filled with zeros, and steps are stored counting from 1, so zero is free to
  // mean that the column was not struck.
  std::vector<std::size_t> at(table.Rows.size());
  for (std::size_t s = 0; s < table.Steps.size(); ++s) {
    // A dominated row is struck by itself, while a chosen prime strikes all the columns in
    // Covered. If the first step covers columns 0 and 2 and the second finds row 1 dominated, the
    // result is 1, 2, 1.
    const TCoverStep& step = table.Steps[s];
    if (step.Reason == TCoverReason::RowDominated)
      at[step.Row] = s + 1;
    for (const std::size_t c : step.Covered)
      at[c] = s + 1;
  }
  return at;
}

// What became of each prime: "шаг 3: выбрана", "шаг 4: вычеркнута", or nothing.
std::vector<std::string> PrimeFates(const TCoverTable& table) {
  std::vector<std::string> fates(table.Primes.size());
  for (std::size_t s = 0; s < table.Steps.size(); ++s) {
    const TCoverStep& step = table.Steps[s];
    // Such a step concerns a column, so it says nothing about the fate of a prime.
    if (step.Reason == TCoverReason::RowDominated)
      continue;
    // These two reasons discard a prime; the remaining ones pick it. A prime that no step names
    // keeps an empty fate, which the table prints as nothing.
    const bool struck =
        step.Reason == TCoverReason::PrimeDominated || step.Reason == TCoverReason::PrimeUseless;
    fates[step.Prime] = "шаг " + Number(s + 1) + (struck ? ": вычеркнута" : ": выбрана");
  }
  return fates;
}

// Turns one step into a sentence. By changes its meaning with the reason: for a dominated row it
// is another column, for a dominated prime it is another prime.
std::string StepSentence(const TMinimizationSteps& steps, const TCoverStep& step,
                         const TNames& names) {
  const TCoverTable& table = steps.Cover;
  const TNoun& noun = Noun(steps);
  // The label is built before the switch, so step.Prime must be a valid index into Primes even for
  // a dominated row, whose sentence does not use it.
  const std::string prime = PrimeLabel(steps, step.Prime, names);
  // The leading space lets this be appended straight after a full stop. It is empty when the step
  // struck no columns.
  const std::string struck =
      step.Covered.empty() ? "" : " Вычеркнуты наборы " + RowList(table, step.Covered) + ".";
  switch (step.Reason) {
  case TCoverReason::Essential:
    return "Существенная " + std::string(noun.One) + " " + prime + ": только она покрывает набор " +
           Number(table.Rows[step.Row]) + "." + struck;
  case TCoverReason::RowDominated:
    return "Набор " + Number(table.Rows[step.Row]) + " вычеркнут: каждая " + noun.One +
           ", покрывающая набор " + Number(table.Rows[step.By]) + ", покрывает и его.";
  case TCoverReason::PrimeDominated:
    return Capital(noun) + " " + prime + " вычеркнута: " + noun.One + " " +
           PrimeLabel(steps, step.By, names) +
           " покрывает все её оставшиеся наборы, и литералов в ней не больше.";
  case TCoverReason::PrimeUseless:
    return Capital(noun) + " " + prime +
           " вычеркнута: она не покрывает ни одного оставшегося набора.";
  case TCoverReason::OnlyLeft:
    return Capital(noun) + " " + prime + " выбрана: на наборе " + Number(table.Rows[step.Row]) +
           " осталась только она." + struck;
  // The search case leaves the switch for the return below it, which gives the function a result
  // on every path.
  case TCoverReason::Search:
    break;
  }
  return Capital(noun) + " " + prime + " выбрана перебором." + struck;
}

std::string SearchSentence(const TMinimizationSteps& steps) {
  const TCoverTable& table = steps.Cover;
  const TNoun& noun = Noun(steps);
  // Two different sources are counted: onBranch looks at the primes that entered the search, while
  // chosen and literals come from the steps that the search produced.
  std::size_t onBranch = 0, literals = 0, chosen = 0;
  // BranchRow is a column position, as Covers expects; it becomes a printed row number only
  // through table.Rows. The sum tells the reader how many alternatives the first branching had.
  for (const std::size_t p : table.SearchPrimes)
    onBranch += table.Covers(p, table.BranchRow) ? 1 : 0;
  for (const TCoverStep& step : table.Steps)
    if (step.Reason == TCoverReason::Search) {
      ++chosen;
      literals += static_cast<std::size_t>(table.Primes[step.Prime].Literals());
    }
  std::string text = "Остались наборы " + RowList(table, table.SearchRows) +
                     ": на каждом не меньше двух " + noun.Many +
                     ", и ни одно правило больше не вычёркивает (циклическое покрытие). Из " +
                     Count(table.SearchPrimes.size(), noun) +
                     " выбор сделан перебором с ветвлением, начиная с набора " +
                     Number(table.Rows[table.BranchRow]) + " (на нём " + Count(onBranch, noun) +
                     "): наименьшее покрытие — " + Count(chosen, noun) + ", " +
                     CountText(literals, "литерал", "литерала", "литералов") + ".";
  // An unfinished search must not pass for a proven minimum, so the text says where the cover came
  // from: the program's own minimal form or the best one found before the limit.
  if (!table.SearchComplete)
    text += table.FromEngine ? " Перебор не закончен за отведённое число вариантов: взято покрытие "
                               "из минимальной формы, найденной программой."
                             : " Перебор остановлен на пределе числа вариантов: покрытие — лучшее "
                               "найденное.";
  return text;
}

// Translates columns to row numbers as RowList does, but keeps the brackets, so an empty list is
// written as [].
std::string JsonRows(const TCoverTable& table, const std::vector<std::size_t>& columns) {
  std::string json = "[";
  for (std::size_t i = 0; i < columns.size(); ++i)
    json += (i > 0 ? ", " : "") + Number(table.Rows[columns[i]]);
  return json + "]";
}

std::string JsonPattern(const TMinimizationSteps& steps, const TCube& cube) {
  return JsonString(Pattern(steps, cube));
}

std::string JsonPrime(const TMinimizationSteps& steps, std::size_t prime) {
  return JsonPattern(steps, steps.Cover.Primes[prime]);
}

// These words are part of the JSON output, so renaming one changes what its readers receive. The
// search reason is returned after the switch.
const char* ReasonKey(TCoverReason reason) {
  switch (reason) {
  case TCoverReason::Essential:
    return "essential";
  case TCoverReason::RowDominated:
    return "row_dominated";
  case TCoverReason::PrimeDominated:
    return "prime_dominated";
  case TCoverReason::PrimeUseless:
    return "prime_useless";
  case TCoverReason::OnlyLeft:
    return "only_left";
  case TCoverReason::Search:
    break;
  }
  return "search";
}

std::string JsonStep(const TMinimizationSteps& steps, const TCoverStep& step) {
  const TCoverTable& table = steps.Cover;
  std::string json = std::string("{\"reason\": \"") + ReasonKey(step.Reason) + "\"";
  // A dominated row has no prime to report, so its object is closed here with just the two row
  // numbers.
  if (step.Reason == TCoverReason::RowDominated)
    return json + ", \"row\": " + Number(table.Rows[step.Row]) +
           ", \"by_row\": " + Number(table.Rows[step.By]) + "}";
  json += ", \"prime\": " + JsonPrime(steps, step.Prime);
  if (step.Reason == TCoverReason::PrimeDominated)
    json += ", \"by\": " + JsonPrime(steps, step.By);
  if (step.Reason == TCoverReason::Essential || step.Reason == TCoverReason::OnlyLeft)
    json += ", \"row\": " + Number(table.Rows[step.Row]);
  // A step that picks a prime has this member even when the list is empty, so readers can count on
  // it there. A step that discards a prime has it only if some columns were struck.
  if (!step.Covered.empty() || step.Reason == TCoverReason::Essential ||
      step.Reason == TCoverReason::OnlyLeft || step.Reason == TCoverReason::Search)
    json += ", \"struck_rows\": " + JsonRows(table, step.Covered);
  return json + "}";
}

std::string JsonRound(const TMinimizationSteps& steps, std::size_t k) {
  // One pass over the terms fills two lists: every term goes into terms, and the unglued ones also
  // into primes.
  const TGluingRound& round = steps.Rounds[k];
  std::string terms, gluings, primes;
  for (const TGluingTerm& term : round.Terms) {
    terms += (terms.empty() ? "" : ", ") + JsonPattern(steps, term.Cube);
    if (!term.Glued)
      primes += (primes.empty() ? "" : ", ") + JsonPattern(steps, term.Cube);
  }
  // Each gluing is an array of three patterns: the two terms and their result, which is taken from
  // the next round. A round with gluings therefore needs another after it.
  for (const TGluing& g : round.Gluings)
    gluings += (gluings.empty() ? "[" : ", [") + JsonPattern(steps, round.Terms[g.First].Cube) +
               ", " + JsonPattern(steps, round.Terms[g.Second].Cube) + ", " +
               JsonPattern(steps, steps.Rounds[k + 1].Terms[g.Result].Cube) + "]";
  return "{\"terms\": [" + terms + "], \"gluings\": [" + gluings + "], \"primes\": [" + primes +
         "]}";
}

std::string JsonSearch(const TMinimizationSteps& steps) {
  const TCoverTable& table = steps.Cover;
  // No rows left for a search means that the rules alone finished the cover. BranchRow is read
  // only past this point, where a search did take place.
  if (table.SearchRows.empty())
    return "null";
  std::string primes;
  for (const std::size_t p : table.SearchPrimes)
    primes += (primes.empty() ? "" : ", ") + JsonPrime(steps, p);
  return "{\"rows\": " + JsonRows(table, table.SearchRows) + ", \"primes\": [" + primes +
         "], \"branch_row\": " + Number(table.Rows[table.BranchRow]) +
         ", \"complete\": " + (table.SearchComplete ? "true" : "false") + "}";
}

std::string MinimizationJson(const TMinimizationSteps& steps, const TNames& names) {
  // When the steps are not shown, the object holds only the reason, and neither the rounds nor the
  // table is read.
  if (!steps.Shown)
    return "{\"shown\": false, \"reason\": " + JsonString(GluingNotShown(steps.VariableCount)) +
           "}";
  const TCoverTable& table = steps.Cover;
  std::string json = "{\"shown\": true, \"rows\": [";
  for (std::size_t c = 0; c < table.Rows.size(); ++c)
    json += (c > 0 ? ", " : "") + Number(table.Rows[c]);
  json += "], \"rounds\": [";
  for (std::size_t k = 0; k < steps.Rounds.size(); ++k)
    json += (k > 0 ? ", " : "") + JsonRound(steps, k);
  json += "], \"primes\": [";
  // The std::string in the middle is needed because two character pointers cannot be added. The
  // pattern identifies the prime in the other lists, while the term gives its reading with
  // variable names.
  for (std::size_t p = 0; p < table.Primes.size(); ++p)
    json += (p > 0 ? ", " : "") + std::string("{\"pattern\": ") + JsonPrime(steps, p) +
            ", \"term\": " + JsonString(CubeText(steps, table.Primes[p], names)) + "}";
  json += "], \"steps\": [";
  for (std::size_t s = 0; s < table.Steps.size(); ++s)
    json += (s > 0 ? ", " : "") + JsonStep(steps, table.Steps[s]);
  // The chosen primes are listed in the order they were picked, whereas the form after them has
  // them sorted, so the two orders can differ.
  json += "], \"search\": " + JsonSearch(steps) + ", \"chosen\": [";
  for (std::size_t i = 0; i < table.Chosen.size(); ++i)
    json += (i > 0 ? ", " : "") + JsonPrime(steps, table.Chosen[i]);
  return json + "], \"form\": " + JsonString(StepsFormText(steps, names)) + "}";
}

std::string TriangleJson(const std::optional<TZhegalkinTriangle>& triangle, std::int32_t n,
                         const TNames& names) {
  // The variable count n serves only this message; with a triangle present everything is taken
  // from its rows.
  if (!triangle)
    return "{\"shown\": false, \"reason\": " + JsonString(TriangleNotShown(n)) + "}";
  std::string rows, ones;
  for (std::size_t k = 0; k < triangle->Rows.size(); ++k) {
    // A row becomes a string of digits. For two variables a, b and the values 0110 the rows are
    // "0110", "101", "11" and "0": each digit is the sum modulo 2 of two neighbours above.
    std::string digits;
    for (const bool d : triangle->Rows[k])
      digits += d ? '1' : '0';
    rows += (k > 0 ? ", " : "") + JsonString(digits);
    // The coefficient of row k belongs to the product of the variables that are 1 in k. In the
    // example 0110 the left side reads 0, 1, 1, 0, so rows 1 and 2 give the monomials b and a.
    if (triangle->Coefficient(k))
      ones += (ones.empty() ? "" : ", ") + std::string("{\"row\": ") + Number(k) +
              ", \"monomial\": " + JsonString(MonomialText(static_cast<std::uint32_t>(k), names)) +
              "}";
  }
  return "{\"shown\": true, \"rows\": [" + rows + "], \"left_ones\": [" + ones +
         "], \"polynomial\": " + JsonString(TrianglePolynomial(*triangle, names)) + "}";
}

std::string MinimizationText(const TMinimizationSteps& steps, const TNames& names) {
  std::string text = std::string(steps.Clauses ? CnfStepsTitle : DnfStepsTitle) + "\n";
  // The title is printed in either case, so the section stays visible and the reason stands in
  // place of the work.
  if (!steps.Shown)
    return text + GluingNotShown(steps.VariableCount) + "\n";
  return text + GluingRoundsText(steps, names) + "\n" + CoverTableText(steps, names) +
         CoverChoiceText(steps, names);
}

} // namespace

std::string GluingNotShown(std::int32_t variableCount) {
  return "Шаги показываются для формул не более чем с " + Number(MaxGluingVariables) +
         " переменными, а здесь их " + Number(variableCount) +
         ": в импликантной таблице было бы до " + PowerOfTwo(variableCount) +
         " столбцов и сотни строк.";
}

std::string TriangleNotShown(std::int32_t variableCount) {
  return "Треугольник строится для формул не более чем с " + Number(MaxTriangleVariables) +
         " переменными, а здесь их " + Number(variableCount) + ": в его верхней строке было бы " +
         PowerOfTwo(variableCount) + " цифр.";
}

std::string GluingRoundsText(const TMinimizationSteps& steps, const TNames& names) {
  std::string text =
      std::string(steps.Clauses ? "Наборы, на которых формула ложна"
                                : "Наборы, на которых формула истинна") +
      ", записаны значениями переменных " + NameList(names) +
      " и сгруппированы по числу единиц; два терма соседних групп, отличающиеся "
      "в одной переменной, склеиваются, и она заменяется на «-»." +
      (steps.Clauses ? " Терм читается как дизъюнкция, ложная ровно на его наборах." : "") + "\n";
  // With no rows to glue there are no rounds and no primes, so the count at the end is skipped as
  // well.
  if (steps.Rounds.empty())
    return text + "Таких наборов нет.\n";
  for (std::size_t k = 0; k < steps.Rounds.size(); ++k) {
    const TGluingRound& round = steps.Rounds[k];
    text += RoundHeading(steps, k) + RoundGroups(steps, round) + RoundGluings(steps, k) +
            RoundPrimes(steps, round, names);
  }
  // This total is taken from the covering table and covers all rounds together, unlike the
  // per-round lists above.
  return text + "Простых " + Noun(steps).Many + ": " + Number(steps.Cover.Primes.size()) + ".\n";
}

std::string CoverTableIntro(const TMinimizationSteps& steps) {
  const TNoun& noun = Noun(steps);
  return std::string(steps.Clauses ? "Имплицентная" : "Импликантная") +
         " таблица: строки — простые " + noun.Few + ", столбцы — номера наборов; × — " + noun.One +
         " покрывает набор, * — существенная.";
}

// Gathers the table's contents without any layout. Columns, StruckAt and the Covers of each line
// all have one entry per table row, so a caller may walk them side by side.
TCoverGrid CoverGrid(const TMinimizationSteps& steps, const TNames& names) {
  const TCoverTable& table = steps.Cover;
  TCoverGrid grid;
  for (const std::uint64_t row : table.Rows)
    grid.Columns.push_back(Number(row));
  // Whether a prime is essential is not stored with the prime; it is recovered from the steps that
  // chose it for that reason.
  std::vector<bool> essential(table.Primes.size());
  for (const TCoverStep& step : table.Steps)
    if (step.Reason == TCoverReason::Essential)
      essential[step.Prime] = true;
  const std::vector<std::string> fates = PrimeFates(table);
  for (std::size_t p = 0; p < table.Primes.size(); ++p) {
    // The values follow the order of the fields in TLine, so reordering those fields would break
    // this line. Covers starts empty and is filled by the loop below.
    TCoverGrid::TLine line{PrimeLabel(steps, p, names), essential[p], {}, fates[p]};
    for (std::size_t c = 0; c < table.Rows.size(); ++c)
      line.Covers.push_back(table.Covers(p, c));
    grid.Lines.push_back(std::move(line));
  }
  for (const std::size_t at : StruckAt(table))
    grid.StruckAt.push_back(at == 0 ? "" : Number(at));
  return grid;
}

std::string CoverTableText(const TMinimizationSteps& steps, const TNames& names) {
  const TCoverTable& table = steps.Cover;
  // An empty table has no last row, and the width calculation below reads one.
  if (table.Rows.empty())
    return {};
  std::string text = CoverTableIntro(steps) + "\n";
  const TCoverGrid grid = CoverGrid(steps, names);
  // The bottom line's title shares the first column with the primes, so it sets the least width.
  // The two extra places are for the star or the blanks before each label.
  std::size_t labelWidth = Width(CoverStruckTitle);
  for (const TCoverGrid::TLine& line : grid.Lines)
    labelWidth = std::max(labelWidth, Width(line.Prime) + 2);
  // The last row number is the widest as long as the rows ascend, and the number of steps is the
  // widest step number. With last row 15 and 4 steps a cell takes 2 + 1 = 3 places, the extra one
  // being the gap.
  const std::size_t cell =
      std::max(Number(table.Rows.back()).size(), Number(table.Steps.size()).size()) + 1;
  text += PadRight("", labelWidth);
  for (const std::string& column : grid.Columns)
    text += PadLeft(column, cell);
  text += "\n";
  for (const TCoverGrid::TLine& line : grid.Lines) {
    text += PadRight((line.Essential ? "* " : "  ") + line.Prime, labelWidth);
    for (const bool covers : line.Covers)
      text += PadLeft(covers ? "×" : ".", cell);
    text += (line.Fate.empty() ? "" : "  " + line.Fate) + "\n";
  }
  text += PadRight(CoverStruckTitle, labelWidth);
  for (const std::string& at : grid.StruckAt)
    text += PadLeft(at, cell);
  return text + "\n";
}

std::string CoverChoiceText(const TMinimizationSteps& steps, const TNames& names) {
  const TCoverTable& table = steps.Cover;
  // Built before the empty check because both endings finish with it.
  const std::string form = std::string(steps.Clauses ? "Минимальная КНФ: " : "Минимальная ДНФ: ") +
                           StepsFormText(steps, names) + "\n";
  // No rows means a constant formula: nothing false to cover for the КНФ, or nothing true for the
  // ДНФ. There are no choices to explain, so only the form follows.
  if (table.Rows.empty())
    return (steps.Clauses ? "Формула тождественно истинна: ложных наборов нет.\n"
                          : "Формула тождественно ложна: истинных наборов нет.\n") +
           form;
  std::string text = "Ход выбора:\n";
  for (std::size_t s = 0; s < table.Steps.size(); ++s) {
    const TCoverStep& step = table.Steps[s];
    // The explanation of the search goes before the first of a run of search steps, not before
    // each. It carries no number, so the numbering still matches the steps shown in the table.
    if (step.Reason == TCoverReason::Search &&
        (s == 0 || table.Steps[s - 1].Reason != TCoverReason::Search))
      text += "  " + SearchSentence(steps) + "\n";
    text += "  " + Number(s + 1) + ". " + StepSentence(steps, step, names) + "\n";
  }
  // What remains after the chosen and the discarded primes was simply not needed: 6 primes with 3
  // chosen and 2 discarded leave 1. The subtraction is unsigned, so no prime may be counted as
  // both chosen and discarded.
  const std::size_t unused = table.Primes.size() - table.Chosen.size() -
                             static_cast<std::size_t>(std::count_if(
                                 table.Steps.begin(), table.Steps.end(), [](const TCoverStep& s) {
                                   return s.Reason == TCoverReason::PrimeDominated ||
                                          s.Reason == TCoverReason::PrimeUseless;
                                 }));
  text += "Все наборы покрыты";
  if (unused > 0)
    text += "; остальные " + std::string(Noun(steps).Few) + " не нужны";
  return text + ".\n" + form;
}

std::string PrimeLabel(const TMinimizationSteps& steps, std::size_t prime, const TNames& names) {
  const TCube& cube = steps.Cover.Primes[prime];
  return Pattern(steps, cube) + " (" + CubeText(steps, cube, names) + ")";
}

std::string StepsFormText(const TMinimizationSteps& steps, const TNames& names) {
  // In the primes' order, as the program lists its minimal forms.
  std::vector<std::size_t> order = steps.Cover.Chosen;
  // The order is a copy, so sorting it leaves Chosen in the order of picking. Chosen 4, 0, 2 gives
  // the form from primes 0, 2, 4.
  std::sort(order.begin(), order.end());
  TCubes chosen;
  for (const std::size_t p : order)
    chosen.push_back(steps.Cover.Primes[p]);
  return steps.Clauses ? CnfText(chosen, names) : DnfText(chosen, names);
}

std::string TriangleIntro(const TNames& names) {
  return "Верхняя строка — значения формулы на наборах по порядку, каждая следующая — "
         "суммы по модулю 2 соседних цифр предыдущей. Цифра в начале строки набора k "
         "(в скобках, левая сторона треугольника) — коэффициент при произведении "
         "переменных, равных 1 в наборе k (" +
         NameList(names) + ").";
}

std::string TriangleRowLabel(const TZhegalkinTriangle& triangle, std::size_t k) {
  const std::int32_t n = triangle.VariableCount;
  // A full mask fixes every variable, so the label has digits and no dashes: n = 3 and k = 3 give
  // the mask 7 and "011". Without variables there are no digits to show.
  return n == 0 ? std::string()
                : CubePattern(TCube{(std::uint32_t{1} << n) - 1, static_cast<std::uint32_t>(k)}, n);
}

std::string TriangleOnes(const TZhegalkinTriangle& triangle, const TNames& names) {
  std::string ones;
  // Both the label and the monomial come from the same k, which ties the place on the left side to
  // its product. For a formula without variables the label and its arrow are dropped.
  for (std::size_t k = 0; k < triangle.Rows.size(); ++k)
    if (triangle.Coefficient(k))
      ones +=
          (ones.empty() ? "" : ", ") +
          (triangle.VariableCount == 0 ? std::string("") : TriangleRowLabel(triangle, k) + " → ") +
          MonomialText(static_cast<std::uint32_t>(k), names);
  return "Единицы на левой стороне: " + (ones.empty() ? std::string("нет") : ones) + ".";
}

std::string TriangleText(const TZhegalkinTriangle& triangle, const TNames& names) {
  std::string text = TriangleIntro(names) + "\n";
  for (std::size_t k = 0; k < triangle.Rows.size(); ++k) {
    // The first digit is set apart in brackets because it is the coefficient; the loop below
    // continues from the second. Every row must hold at least one digit.
    text +=
        (triangle.VariableCount == 0 ? std::string("") : TriangleRowLabel(triangle, k) + " │ ") +
        "[" + (triangle.Rows[k][0] ? "1" : "0") + "]";
    for (std::size_t i = 1; i < triangle.Rows[k].size(); ++i)
      text += triangle.Rows[k][i] ? " 1" : " 0";
    text += "\n";
  }
  text += TriangleOnes(triangle, names) + "\n";
  return text + "Полином Жегалкина: " + TrianglePolynomial(triangle, names) + "\n";
}

std::string TrianglePolynomial(const TZhegalkinTriangle& triangle, const TNames& names) {
  // The left side is copied into a truth vector whose row k holds the coefficient of monomial k.
  // ZhegalkinText can then print it in the same notation as polynomials elsewhere.
  TTruthVector coefficients(triangle.VariableCount);
  for (std::size_t k = 0; k < triangle.Rows.size(); ++k)
    coefficients.SetRow(k, triangle.Coefficient(k));
  return ZhegalkinText(coefficients, names, ~std::uint64_t{0}).Text;
}

std::string StepsText(const TAnalysisReport& report) {
  const TNames& names = report.Variables;
  const auto n = static_cast<std::int32_t>(names.size());
  // The work needs both a table-based analysis and the function itself. If either is absent, all
  // three titles still appear, each with its reason.
  if (!report.ByTable || !report.Function)
    return std::string("\n") + DnfStepsTitle + "\n" + GluingNotShown(n) + "\n\n" + CnfStepsTitle +
           "\n" + GluingNotShown(n) + "\n\n" + TriangleStepsTitle + "\n" + TriangleNotShown(n) +
           "\n";
  const TTruthVector& f = *report.Function;
  // The triangle can be absent even when the function is present, so it is checked separately
  // below. The minimization sections make their own check through Shown.
  const auto triangle = ZhegalkinTriangle(f);
  return "\n" + MinimizationText(DnfSteps(f, report.MinDnfTerms), names) + "\n" +
         MinimizationText(CnfSteps(f, report.MinCnfTerms), names) + "\n" + TriangleStepsTitle +
         "\n" + (triangle ? TriangleText(*triangle, names) : TriangleNotShown(n) + "\n");
}

std::string StepsJson(const TAnalysisReport& report) {
  const TNames& names = report.Variables;
  const auto n = static_cast<std::int32_t>(names.size());
  if (!report.ByTable || !report.Function) {
    // Both minimal forms have the same limit on variables, so one escaped message serves them
    // both.
    const std::string gluing = JsonString(GluingNotShown(n));
    return "{\"min_dnf\": {\"shown\": false, \"reason\": " + gluing +
           "}, \"min_cnf\": {\"shown\": false, \"reason\": " + gluing +
           "}, \"zhegalkin\": " + TriangleJson(std::nullopt, n, names) + "}";
  }
  const TTruthVector& f = *report.Function;
  return "{\"min_dnf\": " + MinimizationJson(DnfSteps(f, report.MinDnfTerms), names) +
         ", \"min_cnf\": " + MinimizationJson(CnfSteps(f, report.MinCnfTerms), names) +
         ", \"zhegalkin\": " + TriangleJson(ZhegalkinTriangle(f), n, names) + "}";
}

std::string WithStepsJson(std::string reportJson, const TAnalysisReport& report) {
  // The last closing brace is taken as the end of the outer object, and whatever follows it stays
  // in place. Text without a brace is returned unchanged.
  const std::size_t end = reportJson.rfind('}');
  if (end == std::string::npos)
    return reportJson;
  // The inserted text begins with a comma, so the object must already have a member: {"a": 1}
  // becomes {"a": 1, "steps": …}.
  reportJson.insert(end, ", \"steps\": " + StepsJson(report));
  return reportJson;
}

} // namespace qd
