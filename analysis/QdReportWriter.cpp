// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/QdReportWriter.h"

#include <bit>

#include "analysis/QdJson.h"
#include "analysis/QdNumerals.h"
#include "analysis/QdRowCover.h"

namespace qd {

namespace {

// Values and names are paired by position and the loop runs over the names, so values must hold at
// least as many entries. Names a, b with values true, false give "a = 1, b = 0"; no names give an
// empty string.
std::string Assignment(const std::vector<bool>& values, const TNames& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i > 0 ? ", " : "") + names[i] + " = " + (values[i] ? "1" : "0");
  return text;
}

// An absent assignment and an empty one stay distinct: no row at all is null, while a row over no
// variables is "{}". The values are written as the numbers 1 and 0, not as JSON booleans, and the
// names go through JsonString because they become keys.
std::string JsonAssignment(const std::optional<std::vector<bool>>& values, const TNames& names) {
  if (!values)
    return "null";
  std::string text = "{";
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i > 0 ? ", " : "") + JsonString(names[i]) + ": " + ((*values)[i] ? "1" : "0");
  return text + "}";
}

// Turns a row number of the table into the optional values that JsonAssignment takes. A missing
// row stays missing and so ends up as null; the test is for presence, so row 0 counts as a row
// like the others.
std::optional<std::vector<bool>> OptionalRowValues(const std::optional<std::uint64_t>& row,
                                                   std::size_t n) {
  if (!row)
    return std::nullopt;
  return RowValues(*row, static_cast<std::int32_t>(n));
}

// "формула (ещё N членов)" or the reason it is missing.
std::string FormLine(const std::string& title, const TCappedForm& form,
                     const std::string& missing) {
  std::string line = title + ": ";
  if (!form.Exists)
    return line + missing + "\n";
  line += form.Text;
  if (form.Omitted > 0)
    line += " … (ещё " + TermCount(form.Omitted) + ")";
  return line + "\n";
}

// Only the text goes out here. A capped formula carries no sign of the cut in its own value, so
// ReportJson lists the omitted counts separately, and the reason for a missing form is given in
// the plain text report alone.
std::string JsonForm(const TCappedForm& form) {
  return form.Exists ? JsonString(form.Text) : std::string("null");
}

// Beside a missing сокращённая ДНФ: how many of its primes were found in time.
std::string ReducedDnfFoundJson(const TAnalysisReport& report) {
  // The fragment brings its own leading comma, since it is spliced in right after the value of
  // reduced_dnf. When the form exists the result is empty and the key does not appear at all.
  if (report.ReducedDnf.Exists)
    return {};
  return ", \"reduced_dnf_found\": " + std::to_string(report.ReducedDnfFound);
}

// A bound of 0 proved nothing, unless the form was built without terms.
std::string AtLeastJson(std::size_t atLeast, const TCappedForm& form, const TCubes& terms) {
  // A bound of 0 with an existing form of no terms gives "0", as there the zero is the true count.
  // A bound of 0 with a missing form, or with a form that has terms, gives null. A bound of 5
  // gives "5" in either case.
  return atLeast == 0 && !(form.Exists && terms.empty()) ? std::string("null")
                                                         : std::to_string(atLeast);
}

// The number of primes whether or not they are listed; null when the search
// ran out of time before it could count them all.
std::string ReducedCountJson(const TAnalysisReport& report) {
  // Starts with a comma like ReducedDnfFoundJson, but always writes its key, so a reader of the
  // table report can rely on finding it.
  return ", \"reduced_count\": " +
         (report.ReducedCount ? std::to_string(*report.ReducedCount) : std::string("null"));
}

// Beside a minimal form whose cover, grown row by row past the budget, grew
// too long to finish, or which was not even tried: more rows than that need
// a term each (atLeast).
std::string MinFormMissing(std::size_t atLeast) {
  // The comparison is strict: a bound equal to MaxCoverTerms still fits and gets the message about
  // time. ReportForms calls this for forms that were built as well; FormLine then drops the text.
  if (atLeast > MaxCoverTerms)
    return "не построена: членов в ней больше, чем можно выписать: не меньше " + Grouped(atLeast);
  return "не построена: за отведённое время покрыты не все строки";
}

std::string JsonBool(bool value) { return value ? "true" : "false"; }

// Joins the values and the undefined rows, which the report keeps as two shared tables, into the
// one object the vector writers take. Function is dereferenced unchecked and both tables are
// copied, so callers first rule out a null Function and one with more than
// MaxWrittenVectorVariables variables. That order also keeps a table of 30 variables from being
// copied here.
TPartialFunction ReportedFunction(const TAnalysisReport& report) {
  TPartialFunction f(report.Function->VariableCount);
  f.Values = *report.Function;
  if (report.Undefined)
    f.Undefined = *report.Undefined;
  return f;
}

// "Вектор значений: f = (0110 1001), номер 105", and how undefined rows are read.
std::string VectorLines(const TAnalysisReport& report) {
  // Returns an empty string, not a line with a reason, so that ClassificationText can append the
  // result unconditionally.
  if (!report.Function || report.Function->VariableCount > MaxWrittenVectorVariables)
    return {};
  const TPartialFunction f = ReportedFunction(report);
  std::string text = "Вектор значений: " + VectorLine(f);
  // A number stands for one fully defined function, so none is given when some rows have no value.
  // FunctionNumber may also return nothing, and then the line ends after the vector.
  const auto number = report.Undefined ? std::nullopt : FunctionNumber(f.Values);
  if (number)
    text += ", номер " + *number;
  text += "\n";
  if (report.Undefined) {
    // Each set bit is one undefined row. With fewer than 6 variables the rows do not fill a 64-bit
    // word (3 variables use 8 bits), so the count relies on the spare bits being 0.
    std::uint64_t count = 0;
    for (const std::uint64_t word : report.Undefined->Words)
      count += static_cast<std::uint64_t>(std::popcount(word));
    text += "Неопределённых строк: " + Grouped(count) +
            "; минимальные ДНФ и КНФ доопределяют их как выгоднее, остальное считает их "
            "ложными\n";
  }
  return text;
}

// Leaves out the vector under the same conditions as VectorLines, but says null, because
// ReportJson has already written the key and needs a value after it.
std::string VectorJson(const TAnalysisReport& report) {
  if (!report.Function || report.Function->VariableCount > MaxWrittenVectorVariables)
    return "null";
  return JsonString(VectorString(ReportedFunction(report)));
}

std::string JsonNames(const TNames& names) {
  std::string text = "[";
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i > 0 ? ", " : "") + JsonString(names[i]);
  return text + "]";
}

// "  штрих Шеффера ↑ (2 операции): a nand (b nand b)", a line a basis.
std::string BasisLines(const TAnalysisReport& report) {
  // Without this check the heading would stand over an empty list.
  if (report.Bases.empty())
    return {};
  std::string text = "В базисе:\n";
  for (const TBasisForm& basis : report.Bases)
    text += FormLine("  " + BasisHeading(basis), basis.Form, BasisCannotWrite);
  return text;
}

std::string BasesJson(const TAnalysisReport& report) {
  if (report.Bases.empty())
    return "null";
  std::string json = "{";
  // The text starts as a lone brace, so a size above 1 means a pair has been written and a comma
  // is due.
  for (const TBasisForm& basis : report.Bases)
    json += (json.size() > 1 ? ", " : "") + JsonString(std::string(BasisKey(basis.Basis))) + ": " +
            JsonForm(basis.Form);
  return json + "}";
}

} // namespace

// The operation count describes a written formula, so a basis whose form does not exist gets the
// bare title. The note on the source shares the parentheses with the count and appears only for a
// fallback.
std::string BasisHeading(const TBasisForm& basis) {
  std::string title(BasisTitle(basis.Basis));
  if (basis.Form.Exists)
    title += " (" + CountText(basis.Size, "операция", "операции", "операций") +
             (IsFallback(basis.Source) ? ", " + BasisSourceText(basis.Source) : "") + ")";
  return title;
}

std::string TermCount(std::uint64_t count) { return CountText(count, "член", "члена", "членов"); }

// Both the participle and the noun must agree with the number in Russian: "найдена 1 простая
// импликанта", "найдены 3 простые импликанты", "найдено 5 простых импликант". With tooMany the
// search counted all the primes; otherwise found is only what it had reached when time ran out.
std::string ReducedDnfMissing(std::uint64_t found, bool tooMany) {
  if (tooMany)
    return std::string("не построена: ") + WordAfter(found, "найдена ", "найдены ", "найдено ") +
           CountText(found, "простая импликанта", "простые импликанты", "простых импликант") +
           ", больше, чем можно выписать";
  return std::string("не построена: за отведённое время ") +
         WordAfter(found, "найдена ", "найдены ", "найдено ") +
         CountText(found, "простая импликанта", "простые импликанты", "простых импликант") +
         ", построение прервано";
}

// ByTable decides which half of the report is read. When it is false, BySat is dereferenced
// without a check and must be set; the table fields are left alone, and the closing sentence tells
// the user why they are missing.
std::string ClassificationText(const TAnalysisReport& report) {
  const TNames& names = report.Variables;
  std::string text = "Переменные: ";
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i > 0 ? ", " : "") + names[i];
  text += names.empty() ? "нет\n" : "\n";
  if (!report.ByTable) {
    const TSatClassification& sat = *report.BySat;
    text += "Формула: " + std::string(ClassText(sat.Class)) + "\n";
    if (sat.TrueExample)
      text += "Пример истинной строки: " + Assignment(*sat.TrueExample, names) + "\n";
    if (sat.FalseExample)
      text += "Пример ложной строки: " + Assignment(*sat.FalseExample, names) + "\n";
    text += "Переменных больше " + std::to_string(MaxTableVariables) +
            ": таблица истинности не строится, поэтому нормальные формы, полином Жегалкина и "
            "классы Поста не вычисляются; ответ получен решателем SAT.\n";
    return text;
  }
  const TClassification& c = report.Classification;
  text += "Формула: " + std::string(ClassText(c.Class)) + "\n";
  text += "Истинных строк: " + Grouped(c.TrueRows) + " из " + Grouped(c.RowCount) + "\n";
  text += VectorLines(report);
  // A contradiction has no true row and a tautology no false one, so either example may be absent.
  // Row 0 is a valid example.
  if (c.FirstTrue)
    text += "Первая истинная строка: " +
            Assignment(RowValues(*c.FirstTrue, static_cast<std::int32_t>(names.size())), names) +
            "\n";
  if (c.FirstFalse)
    text += "Первая ложная строка: " +
            Assignment(RowValues(*c.FirstFalse, static_cast<std::int32_t>(names.size())), names) +
            "\n";
  return text;
}

// The entries point at forms inside the report, so the report must outlive the list; do not pass a
// temporary and keep the result. The order here is the order in which ReportText prints them.
std::vector<TReportForm> ReportForms(const TAnalysisReport& report) {
  if (!report.ByTable)
    return {};
  // One flag covers both minimal forms, so their titles get the mark together even if only one of
  // them was left unproved.
  const std::string best = report.MinExact ? "" : " (наилучшая найденная)";
  // The reasons are worked out whether or not they are needed, and are shown only for a form that
  // does not exist. Every Boolean function has a Zhegalkin polynomial, hence its empty reason.
  return {
      {"СДНФ", &report.Sdnf, "не существует (формула тождественно ложна)"},
      {"СКНФ", &report.Sknf, "не существует (формула тождественно истинна)"},
      {"Сокращённая ДНФ", &report.ReducedDnf,
       ReducedDnfMissing(report.ReducedDnfFound, report.ReducedTooMany)},
      {"Минимальная ДНФ" + best, &report.MinDnf, MinFormMissing(report.MinDnfTermsAtLeast)},
      {"Минимальная КНФ" + best, &report.MinCnf, MinFormMissing(report.MinCnfTermsAtLeast)},
      {"Полином Жегалкина", &report.Zhegalkin, ""},
  };
}

std::string ReportText(const TAnalysisReport& report) {
  std::string text = ClassificationText(report);
  if (!report.ByTable)
    return text;
  for (const TReportForm& form : ReportForms(report))
    text += FormLine(form.Title, *form.Form, form.Missing);
  text += "Классы Поста:\n";
  // The index is shared with PostClassNames, so both arrays must keep the same order of classes.
  // The witness is printed only for a class the function is outside of.
  for (std::size_t i = 0; i < report.Post.size(); ++i) {
    const TPostMembership& m = report.Post[i];
    text += "  " + std::string(PostClassNames[i]) + (m.Member ? " ✓" : " ✗");
    if (!m.Member)
      text += "  " + m.Witness;
    text += "\n";
  }
  return text + BasisLines(report);
}

// The JSON is assembled by hand in two branches. The solver branch writes null for what needs a
// table, so most keys are there either way, but reduced_dnf_found, reduced_count, post_witness and
// omitted_terms occur only in the table branch. A new key has to be considered in both.
std::string ReportJson(const TAnalysisReport& report) {
  const TNames& names = report.Variables;
  std::string json = "{\"variables\": " + JsonNames(names);
  if (!report.ByTable) {
    const TSatClassification& sat = *report.BySat;
    json += ", \"rows\": null, \"true_rows\": null, \"vector\": null, \"class\": " +
            JsonString(ClassKey(sat.Class)) +
            ", \"sdnf\": null, \"sknf\": null, \"reduced_dnf\": null, \"min_dnf\": null, "
            "\"min_cnf\": null, \"min_exact\": false, \"min_dnf_terms_at_least\": null, "
            "\"min_cnf_terms_at_least\": null, \"zhegalkin\": null, \"post\": null, "
            "\"method\": \"sat\", \"example_true\": " +
            JsonAssignment(sat.TrueExample, names) +
            ", \"example_false\": " + JsonAssignment(sat.FalseExample, names) +
            ", \"bases\": null}\n";
    return json;
  }
  const TClassification& c = report.Classification;
  // Most helpers here return a bare value after a key written in place; ReducedDnfFoundJson and
  // ReducedCountJson return whole pairs with their leading commas, so no comma may be added before
  // them.
  json += ", \"rows\": " + std::to_string(c.RowCount) +
          ", \"true_rows\": " + std::to_string(c.TrueRows) + ", \"vector\": " + VectorJson(report) +
          ", \"class\": " + JsonString(ClassKey(c.Class)) + ", \"sdnf\": " + JsonForm(report.Sdnf) +
          ", \"sknf\": " + JsonForm(report.Sknf) +
          ", \"reduced_dnf\": " + JsonForm(report.ReducedDnf) + ReducedDnfFoundJson(report) +
          ReducedCountJson(report) + ", \"min_dnf\": " + JsonForm(report.MinDnf) +
          ", \"min_cnf\": " + JsonForm(report.MinCnf) +
          ", \"min_exact\": " + JsonBool(report.MinExact) + ", \"min_dnf_terms_at_least\": " +
          AtLeastJson(report.MinDnfTermsAtLeast, report.MinDnf, report.MinDnfTerms) +
          ", \"min_cnf_terms_at_least\": " +
          AtLeastJson(report.MinCnfTermsAtLeast, report.MinCnf, report.MinCnfTerms) +
          ", \"zhegalkin\": " + JsonForm(report.Zhegalkin) + ", \"post\": {";
  for (std::size_t i = 0; i < report.Post.size(); ++i)
    json += (i > 0 ? ", " : "") + JsonString(PostClassNames[i]) + ": " +
            JsonBool(report.Post[i].Member);
  json += "}, \"post_witness\": {";
  // The index cannot decide the comma, because member classes are skipped: if the first two are
  // members, the first pair written has i = 2.
  bool first = true;
  for (std::size_t i = 0; i < report.Post.size(); ++i) {
    if (report.Post[i].Member)
      continue;
    json += (first ? "" : ", ") + JsonString(PostClassNames[i]) + ": " +
            JsonString(report.Post[i].Witness);
    first = false;
  }
  json += "}, \"method\": \"table\", \"example_true\": " +
          JsonAssignment(OptionalRowValues(c.FirstTrue, names.size()), names) +
          ", \"example_false\": " +
          JsonAssignment(OptionalRowValues(c.FirstFalse, names.size()), names);
  // How many terms each capped formula left out (0: the formula is whole).
  json += ", \"omitted_terms\": {\"sdnf\": " + std::to_string(report.Sdnf.Omitted) +
          ", \"sknf\": " + std::to_string(report.Sknf.Omitted) +
          ", \"reduced_dnf\": " + std::to_string(report.ReducedDnf.Omitted) +
          ", \"min_dnf\": " + std::to_string(report.MinDnf.Omitted) +
          ", \"min_cnf\": " + std::to_string(report.MinCnf.Omitted) +
          ", \"zhegalkin\": " + std::to_string(report.Zhegalkin.Omitted) +
          "}, \"bases\": " + BasesJson(report) + "}\n";
  return json;
}

std::string ComparisonText(const TComparison& comparison) {
  std::string text = comparison.Equivalent ? "Формулы равносильны\n" : "Формулы не равносильны\n";
  text += std::string("Из первой ") + (comparison.FirstImpliesSecond ? "следует" : "не следует") +
          " вторая\n";
  text += std::string("Из второй ") + (comparison.SecondImpliesFirst ? "следует" : "не следует") +
          " первая\n";
  if (comparison.Counterexample) {
    // Only the table method is worded as giving the first differing row; for the solver the text
    // claims no more than that the row differs.
    text += comparison.Method == TCompareMethod::Table ? "Первая строка, где они различаются: "
                                                       : "Строка, где они различаются: ";
    // The values follow the variable list of the comparison itself, not that of either formula.
    text += Assignment(*comparison.Counterexample, comparison.Variables);
    text += std::string("; первая = ") + (comparison.FirstValue ? "1" : "0") +
            ", вторая = " + (comparison.SecondValue ? "1" : "0") + "\n";
  }
  return text;
}

std::string ComparisonJson(const TComparison& comparison) {
  std::string json =
      "{\"variables\": " + JsonNames(comparison.Variables) +
      ", \"equivalent\": " + JsonBool(comparison.Equivalent) +
      ", \"first_implies_second\": " + JsonBool(comparison.FirstImpliesSecond) +
      ", \"second_implies_first\": " + JsonBool(comparison.SecondImpliesFirst) +
      ", \"counterexample\": " + JsonAssignment(comparison.Counterexample, comparison.Variables);
  // The two values mean something only at a counterexample, so without one their keys are left
  // out, while counterexample itself is still written as null.
  if (comparison.Counterexample)
    json += std::string(", \"first_value\": ") + (comparison.FirstValue ? "1" : "0") +
            ", \"second_value\": " + (comparison.SecondValue ? "1" : "0");
  json += std::string(", \"method\": ") +
          (comparison.Method == TCompareMethod::Table ? "\"table\"" : "\"sat\"") + "}\n";
  return json;
}

// Indices count from 0 and printed names from 1, to match the lines of CompletenessText: a basis
// of 0 and 2 prints as "{f1, f3}".
std::string BasisText(const std::vector<std::size_t>& basis) {
  std::string text = "{";
  for (std::size_t k = 0; k < basis.size(); ++k)
    text += (k > 0 ? ", f" : "f") + std::to_string(basis[k] + 1);
  return text + "}";
}

// functions holds the printed formulas and is indexed alongside Classes, so it must have an entry
// for each function classified.
std::string CompletenessText(const TCompleteness& completeness,
                             const std::vector<std::string>& functions) {
  std::string text;
  for (std::size_t i = 0; i < completeness.Classes.size(); ++i) {
    text += "f" + std::to_string(i + 1) + " = " + functions[i] + ":";
    for (std::size_t c = 0; c < 5; ++c)
      text +=
          "  " + std::string(PostClassNames[c]) + (completeness.Classes[i][c].Member ? " ✓" : " ✗");
    text += "\n";
  }
  // "Система полна", "Система не полна: …"
  text += "Система " +
          (completeness.Complete ? std::string("полна") : CompletenessVerdict(completeness)) + "\n";
  // A system that is not complete has no complete subset, so there are no bases to list.
  if (!completeness.Complete)
    return text;
  text += "Базисы:";
  for (const auto& basis : completeness.Bases)
    text += " " + BasisText(basis);
  // Bases may hold fewer entries than were counted; the total is then given so that the list is
  // not taken for the whole.
  if (completeness.BasisCount > completeness.Bases.size())
    text += " … (всего " + Grouped(completeness.BasisCount) + ")";
  return text + "\n";
}

// Functions are identified by position alone, without their formulas. Indices stay counted from 0,
// unlike in the text: the basis printed there as "{f1, f3}" is [0, 2] here.
std::string CompletenessJson(const TCompleteness& completeness) {
  std::string json = "{\"functions\": [";
  for (std::size_t i = 0; i < completeness.Classes.size(); ++i) {
    json += i > 0 ? ", {" : "{";
    for (std::size_t c = 0; c < 5; ++c)
      json += (c > 0 ? ", " : "") + JsonString(PostClassNames[c]) + ": " +
              JsonBool(completeness.Classes[i][c].Member);
    json += "}";
  }
  json += "], \"complete\": " + JsonBool(completeness.Complete) + ", \"closed_in\": [";
  // ClosedIn holds indices into PostClassNames, which are written out as class names.
  for (std::size_t k = 0; k < completeness.ClosedIn.size(); ++k)
    json += (k > 0 ? ", " : "") + JsonString(PostClassNames[completeness.ClosedIn[k]]);
  json += "], \"bases\": [";
  for (std::size_t b = 0; b < completeness.Bases.size(); ++b) {
    json += b > 0 ? ", [" : "[";
    for (std::size_t k = 0; k < completeness.Bases[b].size(); ++k)
      json += (k > 0 ? ", " : "") + std::to_string(completeness.Bases[b][k]);
    json += "]";
  }
  json += "]";
  // The key appears only when the list of bases was cut; without it the list is whole.
  if (completeness.BasisCount > completeness.Bases.size())
    json += ", \"bases_total\": " + std::to_string(completeness.BasisCount);
  return json + "}\n";
}

} // namespace qd
