// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, run as a separate process the way scripts run it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

// What one finished run leaves behind. Status is the exit code, or -1 when the shell did not exit
// normally. Out holds standard output, and standard error as well when the caller asked for it.
struct TRun {
  int Status;
  std::string Out;
};

// Runs the program through bash with the arguments as written (quoted by the
// caller) and standard error folded into the output when asked.
TRun Quendle(const std::string& arguments, bool withErrors = false) {
  // The shell that popen starts sees the arguments inside single quotes and hands them to bash,
  // which reads them a second time. Callers may therefore use double quotes, here-strings, pipes
  // and PIPESTATUS, but a single quote in the arguments would end the outer quoting. The
  // redirection stands outside the quotes, so it covers the whole bash command, including each
  // stage of a pipeline.
  const std::string command = "bash -c '" + std::string(QD_QUENDLE) + " " + arguments + "'" +
                              (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  TRun run{-1, {}};
  char buffer[4096];
  // The pipe is drained to its end before pclose: a program with more output than the pipe holds
  // would otherwise block on writing or lose its reader. Appending by count keeps the bytes as
  // they came, with no need for a terminating zero.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.Out.append(buffer, n);
  // pclose waits for the shell and returns a wait status, not an exit code, so it has to be
  // unpacked. For a pipeline bash reports its last command, which is why the tests that pipe into
  // head end with exit ${PIPESTATUS[0]}.
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Variables va, vb, … joined by an operator, as many as asked.
std::string Variables(int count, const std::string& joint) {
  std::string text;
  // The first letter after "v" runs fastest: i = 0 gives vaa, i = 1 gives vba, i = 26 gives vab
  // and i = 29 gives vdb. Names stay distinct up to 676. The joint goes in front of each name but
  // the first, so a joint such as " & !" negates all of them except vaa.
  for (int i = 0; i < count; ++i)
    text += std::string(i ? joint : "") + "v" + static_cast<char>('a' + i % 26) +
            static_cast<char>('a' + i / 26);
  return text;
}

// The output is compared as a whole, so a new member, another order or a changed space fails here.
// The implication is false only at a = 1, b = 0, hence the vector 1101, three true rows and a СКНФ
// of one clause. T1 has no entry in "post_witness", because a witness is given only for a class
// the function lies outside.
TEST(CommandLine, AnalyzeJson) {
  const TRun run = Quendle("--analyze \"a -> b\" --json");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out,
            "{\"variables\": [\"a\", \"b\"], \"rows\": 4, \"true_rows\": 3, \"vector\": "
            "\"1101\", \"class\": \"contingent\", \"sdnf\": \"!a & !b | !a & b | a & b\", "
            "\"sknf\": \"!a | b\", "
            "\"reduced_dnf\": \"!a | b\", \"reduced_count\": 2, \"min_dnf\": \"!a | b\", "
            "\"min_cnf\": \"!a | b\", "
            "\"min_exact\": true, \"min_dnf_terms_at_least\": 2, \"min_cnf_terms_at_least\": 1, "
            "\"zhegalkin\": \"1 xor a xor a & b\", \"post\": {\"T0\": false, "
            "\"T1\": true, \"S\": false, \"M\": false, \"L\": false}, \"post_witness\": {\"T0\": "
            "\"f(0,0) = 1\", \"S\": \"не самодвойственна: 00 → 1, 11 → 1\", \"M\": \"не монотонна: "
            "00 → 1, 10 → 0\", \"L\": \"не линейна: в полиноме Жегалкина есть a & b\"}, "
            "\"method\": \"table\", \"example_true\": {\"a\": 0, \"b\": 0}, \"example_false\": "
            "{\"a\": 1, \"b\": 0}, \"omitted_terms\": {\"sdnf\": 0, \"sknf\": 0, \"reduced_dnf\": "
            "0, \"min_dnf\": 0, \"min_cnf\": 0, \"zhegalkin\": 0}, \"bases\": {\"nand\": "
            "\"a nand (b nand b)\", \"nor\": \"((a nor a) nor b) nor ((a nor a) nor b)\", "
            "\"and-not\": \"!(a & !b)\", \"or-not\": \"!a | b\", \"zhegalkin\": \"1 xor a xor "
            "a & b\", \"imp-not\": \"a -> b\"}}\n");
}

// A tautology has no false row to build a СКНФ from, and a contradiction has no true row for a
// СДНФ: the text says the form does not exist, the JSON gives null. The constant 0 also has no
// variables, so its СКНФ is written as the bare 0.
TEST(CommandLine, AnalyzeTextAndConstants) {
  const TRun tautology = Quendle("--analyze \"a | !a\"");
  EXPECT_EQ(tautology.Status, 0);
  EXPECT_NE(tautology.Out.find("Формула: тождественно истинна\n"), std::string::npos);
  EXPECT_NE(tautology.Out.find("СКНФ: не существует"), std::string::npos);
  const TRun contradiction = Quendle("--analyze \"0\" --json");
  EXPECT_NE(contradiction.Out.find("\"class\": \"contradiction\", \"sdnf\": null, \"sknf\": \"0\""),
            std::string::npos)
      << contradiction.Out;
}

TEST(CommandLine, CappedFormsSayHowManyTermsAreLeftOut) {
  // The parity of four variables is true in 8 of 16 rows. With two terms written, six are left,
  // and the remark must count the terms omitted, not the total.
  const TRun run = Quendle("--analyze \"a xor b xor c xor d\" --max-terms 2");
  EXPECT_NE(run.Out.find("СДНФ: !a & !b & !c & d | !a & !b & c & !d … (ещё 6 членов)"),
            std::string::npos)
      << run.Out;
}

// Long numbers are grouped in threes by a narrow no-break space and counts
// agree with their words; the JSON keeps plain numbers.
TEST(CommandLine, AnalyzeTextGroupsDigitsAndAgreesInNumber) {
  const std::string thin = "\u202F",
                    formula = "\"a | b | c | d | e | f | g | h | i | j | k | l | m | n\"";
  const TRun text = Quendle("--analyze " + formula);
  // The disjunction of 14 variables is false only in row 0, so 2^14 - 1 = 16383 rows are true.
  EXPECT_NE(text.Out.find("Истинных строк: 16" + thin + "383 из 16" + thin + "384\n"),
            std::string::npos)
      << text.Out;
  // With no --max-terms the first 1000 terms are written, leaving 16383 - 1000 = 15383. Row 0 is
  // false, so the thousandth term is row 1000; that number is even, the last variable is 0 there,
  // and the text before the remark ends in "!n". A number ending in 3 takes the form "члена".
  EXPECT_NE(text.Out.find("& !n … (ещё 15" + thin + "383 члена)\n"), std::string::npos);
  const TRun json = Quendle("--analyze " + formula + " --json");
  EXPECT_NE(json.Out.find("\"rows\": 16384, \"true_rows\": 16383,"), std::string::npos) << json.Out;
  // Six of the eight terms are written, so two are left and the word changes to "члена", against
  // "членов" for six in the test above.
  const TRun capped = Quendle("--analyze \"a xor b xor c xor d\" --max-terms 6");
  EXPECT_NE(capped.Out.find("СДНФ: !a & !b & !c & d | "), std::string::npos);
  EXPECT_NE(capped.Out.find(" … (ещё 2 члена)\nСКНФ: "), std::string::npos) << capped.Out;
}

TEST(CommandLine, BeyondTheTableAnalyzesBySolver) {
  // 32 variables are past the 30 that the table tests below use, and the report must name "sat" as
  // its method instead of "table".
  const std::string text = Variables(32, " | ");
  const TRun run = Quendle("--analyze \"" + text + "\" --json");
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Out.find("\"class\": \"contingent\""), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\"method\": \"sat\""), std::string::npos);
}

// --basis prints the formula alone; the function may come by its values,
// and the formula in another notation.
TEST(CommandLine, FunctionInABasis) {
  // Standard error is dropped here, so Out must be the formula and a newline and nothing else. In
  // the first case b & c is already covered by the other two products and vanishes; each remaining
  // product becomes a stroke, and the outer stroke joins them. The constant functions show the two
  // ways out: Zhegalkin's basis has the sign 1, while the stroke builds its constant from the
  // variable b.
  const struct {
    const char* Arguments;
    int Status;
    const char* Out;
  } cases[] = {
      {"--basis nand \"a & b | !a & c | b & c\"", 0, "(a nand b) nand ((a nand a) nand c)\n"},
      {"--basis imp-not \"a | b | c\"", 0, "!a -> (!b -> c)\n"},
      {"--basis or-not --vector 0001", 0, "!(!a | !b)\n"},
      {"--basis nor --vector 0110 --names p,q --notation unicode", 0,
       "(p ↓ q) ↓ ((p ↓ p) ↓ (q ↓ q))\n"},
      {"--basis and-not --extended \"x1 -> x2\" --notation latex", 0,
       "\\neg (x_1 \\land \\neg x_2)\n"},
      {"--basis zhegalkin \"a & !a\"", 0, "1 xor 1\n"},
      {"--basis nand \"b | !b\"", 0, "b nand (b nand b)\n"},
  };
  for (const auto& c : cases) {
    const TRun run = Quendle(c.Arguments);
    EXPECT_EQ(run.Status, c.Status) << c.Arguments;
    EXPECT_EQ(run.Out, c.Out) << c.Arguments;
  }
}

TEST(CommandLine, BasisErrors) {
  // Status 2 means the request or its text could not be read; status 1 means it was understood but
  // the answer is negative, as for a constant without variables, which the stroke cannot express.
  // Positions count from 1 and may lie just past the end: "a &" has three characters and lacks its
  // operand at the fourth.
  const struct {
    const char* Arguments;
    int Status;
    const char* Message;
  } cases[] = {
      {"--basis xor a", 2,
       "неизвестный базис: xor (nand, nor, and-not, or-not, zhegalkin, imp-not)\n"},
      {"--basis nand \"a &\"", 2, "ошибка в выражении (символ 4): Ожидается операнд\n"},
      {"--basis nand --vector 012", 2, "ошибка в --vector"},
      {"--basis nand 1", 1, "штрих Шеффера ↑: не выражается: у функции нет переменных"},
      {"--basis nand", 2, "ожидается одно выражение"},
      {"--basis nand a --analyze", 2, "укажите ровно один из параметров"},
  };
  for (const auto& c : cases) {
    const TRun run = Quendle(c.Arguments, true);
    EXPECT_EQ(run.Status, c.Status) << c.Arguments;
    EXPECT_NE(run.Out.find(c.Message), std::string::npos) << c.Arguments << ": " << run.Out;
  }
  // A formula cut at --max-terms says so on standard error only.
  const TRun capped = Quendle("--basis and-not \"a xor b xor c\" --max-terms 2");
  EXPECT_EQ(capped.Status, 0);
  // The parity of three variables has four true and four false rows. The written text negates the
  // false rows 000 and 011, so it comes from the КНФ side, and two of the four terms are left out.
  // The first run drops standard error, so equality shows that the notice does not get into the
  // formula; the run below folds standard error in to find it.
  EXPECT_EQ(capped.Out, "!(!a & !b & !c) & !(!a & b & c)\n");
  EXPECT_NE(Quendle("--basis and-not \"a xor b xor c\" --max-terms 2", true)
                .Out.find("записаны первые 2 члена из 4; формула неполна"),
            std::string::npos);
}

// The exit status carries the answer, 0 for equivalent and 1 for not, so that a script need not
// read the text. The counterexample is the first differing row in table order: a -> b and b -> a
// agree at 00 and part at a = 0, b = 1, where they give 1 and 0.
TEST(CommandLine, EquivExitCodesAndCounterexample) {
  const TRun same = Quendle("--equiv \"a -> b\" \"!a | b\" --json");
  EXPECT_EQ(same.Status, 0);
  EXPECT_EQ(same.Out, "{\"variables\": [\"a\", \"b\"], \"equivalent\": true, "
                      "\"first_implies_second\": true, \"second_implies_first\": true, "
                      "\"counterexample\": null, \"method\": \"table\"}\n");
  const TRun converse = Quendle("--equiv \"a -> b\" \"b -> a\" --json");
  EXPECT_EQ(converse.Status, 1);
  EXPECT_EQ(converse.Out, "{\"variables\": [\"a\", \"b\"], \"equivalent\": false, "
                          "\"first_implies_second\": false, \"second_implies_first\": false, "
                          "\"counterexample\": {\"a\": 0, \"b\": 1}, \"first_value\": 1, "
                          "\"second_value\": 0, \"method\": \"table\"}\n");
  const TRun text = Quendle("--equiv \"a & b\" \"a\"");
  EXPECT_EQ(text.Status, 1);
  EXPECT_EQ(text.Out, "Формулы не равносильны\nИз первой следует вторая\nИз второй не следует "
                      "первая\nПервая строка, где они различаются: a = 1, b = 0; первая = 0, "
                      "вторая = 1\n");
}

TEST(CommandLine, TableFormats) {
  // Whole outputs are compared, so separators and line ends are part of the contract. In the text
  // format the last column is not padded: its values follow one space after the column before, not
  // under the middle of the heading.
  struct {
    const char* Format;
    const char* Out;
  } const cases[] = {
      {"text", "a b Результат\n0 0 0\n0 1 0\n1 0 0\n1 1 1\n"},
      {"csv", "a,b,Результат\n0,0,0\n0,1,0\n1,0,0\n1,1,1\n"},
      {"tsv", "a\tb\tРезультат\n0\t0\t0\n0\t1\t0\n1\t0\t0\n1\t1\t1\n"},
      {"markdown", "| a | b | Результат |\n| --- | --- | --- |\n| 0 | 0 | 0 |\n| 0 | 1 | 0 |\n"
                   "| 1 | 0 | 0 |\n| 1 | 1 | 1 |\n"},
      {"latex", "\\begin{tabular}{cc|c}\na & b & Результат \\\\\n\\hline\n0 & 0 & 0 \\\\\n"
                "0 & 1 & 0 \\\\\n1 & 0 & 0 \\\\\n1 & 1 & 1 \\\\\n\\end{tabular}\n"},
      {"json", "{\"variables\": [\"a\", \"b\"], \"rows\": [[0, 0, 0], [0, 1, 0], [1, 0, 0], "
               "[1, 1, 1]]}\n"},
  };
  for (const auto& c : cases) {
    const TRun run = Quendle("--table \"a & b\" --format " + std::string(c.Format));
    EXPECT_EQ(run.Status, 0) << c.Format;
    EXPECT_EQ(run.Out, c.Out) << c.Format;
  }
}

// A column per subformula, a repeat once, the last the whole formula; in
// JSON the texts come as "columns" and the rows carry their values.
TEST(CommandLine, TableStepsInEveryFormat) {
  // In this formula a & b occurs twice but gets one column, and the last column bears the
  // formula's text instead of "Результат". The texts hold characters that some formats reserve:
  // Markdown must escape the bar, or it would split the cell, and LaTeX must escape the ampersand.
  // In plain text each value but the last is set to the right edge of its heading.
  struct {
    const char* Format;
    const char* Out;
  } const cases[] = {
      {"text", "a b a & b !(a & b) !(a & b) | a & b\n0 0     0        1 1\n0 1     0        1 1\n"
               "1 0     0        1 1\n1 1     1        0 1\n"},
      {"csv", "a,b,a & b,!(a & b),!(a & b) | a & b\n0,0,0,1,1\n0,1,0,1,1\n1,0,0,1,1\n1,1,1,0,1\n"},
      {"tsv", "a\tb\ta & b\t!(a & b)\t!(a & b) | a & b\n0\t0\t0\t1\t1\n0\t1\t0\t1\t1\n"
              "1\t0\t0\t1\t1\n1\t1\t1\t0\t1\n"},
      {"markdown", "| a | b | a & b | !(a & b) | !(a & b) \\| a & b |\n"
                   "| --- | --- | --- | --- | --- |\n| 0 | 0 | 0 | 1 | 1 |\n| 0 | 1 | 0 | 1 | 1 |\n"
                   "| 1 | 0 | 0 | 1 | 1 |\n| 1 | 1 | 1 | 0 | 1 |\n"},
      {"latex", "\\begin{tabular}{cc|ccc}\na & b & \\texttt{a \\& b} & \\texttt{!(a \\& b)} & "
                "\\texttt{!(a \\& b) | a \\& b} \\\\\n\\hline\n0 & 0 & 0 & 1 & 1 \\\\\n"
                "0 & 1 & 0 & 1 & 1 \\\\\n1 & 0 & 0 & 1 & 1 \\\\\n1 & 1 & 1 & 0 & 1 \\\\\n"
                "\\end{tabular}\n"},
      {"json", "{\"variables\": [\"a\", \"b\"], \"columns\": [\"a & b\", \"!(a & b)\", "
               "\"!(a & b) | a & b\"], \"rows\": [[0, 0, 0, 1, 1], [0, 1, 0, 1, 1], "
               "[1, 0, 0, 1, 1], [1, 1, 1, 0, 1]]}\n"},
  };
  for (const auto& c : cases) {
    const TRun run =
        Quendle("--table --steps \"!(a & b) | a & b\" --format " + std::string(c.Format));
    EXPECT_EQ(run.Status, 0) << c.Format;
    EXPECT_EQ(run.Out, c.Out) << c.Format;
  }
  // A function given by its values has no subformulas to make columns of, so the combination is
  // refused as a usage error and the message names the option.
  const TRun values = Quendle("--table --steps --vector 0110", true);
  EXPECT_EQ(values.Status, 2);
  EXPECT_NE(values.Out.find("--steps"), std::string::npos) << values.Out;
  // Thirty variables with their columns stream out row by row.
  const std::string text = Variables(30, " & !");
  // head takes the heading and row 0 and then closes the pipe, so the run ends long before 2^30
  // rows. PIPESTATUS[0] passes on the program's own status; without it the status would be that of
  // head.
  const TRun wide =
      Quendle("--table --steps --format csv \"" + text + "\" | head -n 2; exit ${PIPESTATUS[0]}");
  EXPECT_EQ(wide.Status, 0);
  // Row 0 starts with 30 zeros for the variables. The first steps follow: the negation of the
  // second variable, 1, and its conjunction with the first, 0.
  EXPECT_NE(wide.Out.find("\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,"),
            std::string::npos)
      << wide.Out.substr(0, 300);
}

TEST(CommandLine, ReadsStandardInput) {
  // A lone "-" stands for an expression read from standard input, and the here-string adds a
  // newline that must not count as part of the formula. Columns follow the order in which the
  // names first appear, so long_name comes before b.
  const TRun run = Quendle("--table - --format csv <<< \"long_name | b\"");
  EXPECT_EQ(run.Out, "long_name,b,Результат\n0,0,0\n0,1,1\n1,0,1\n1,1,1\n");
  // With two expressions, one may come from standard input while the other stays on the command
  // line.
  const TRun equiv = Quendle("--equiv - \"a\" <<< \"!!a\"");
  EXPECT_EQ(equiv.Status, 0);
}

// Thirty variables are 2^30 rows: a reader that stops early ends the program
// at once and without a complaint.
TEST(CommandLine, TableEndsWhenTheReaderStops) {
  const std::string text = Variables(30, " & ");
  // Standard error is folded into the output here, so a complaint about the closed pipe would show
  // up in the text. Status 0 also rules out death by SIGPIPE, which the shell would report as 141.
  const TRun run = Quendle("--table \"" + text + "\" | head -n 3; exit ${PIPESTATUS[0]}", true);
  EXPECT_EQ(run.Status, 0);
  // Three newlines are the heading and two rows; one line more would mean that something else was
  // printed.
  EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 3) << run.Out.substr(0, 300);
  EXPECT_EQ(run.Out.find("quendle:"), std::string::npos);
}

// The analysis of 30 variables holds the table and one working vector of
// 128 MB each, and little else. The parity of 29 of them is the hardest
// case: its ДНФ is cut short at its longest while the КНФ's search takes its
// vector (the parity of all 30 has rows that need a term each, too many to
// write, and no cover is grown). ru_maxrss of the children is the peak of
// the largest one, the program.
TEST(CommandLine, ThirtyVariableAnalysisStaysWithinItsMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory is not the program's";
#endif
  // The added conjunction is always 0, so the function stays the parity of 29 variables while the
  // table grows to 30. Half of the 2^30 rows are true, which is the 536870912 expected below.
  const std::string text = Variables(29, " xor ") + " xor (vdb & !vdb)"; // vdb: the thirtieth
  const TRun run = Quendle("--analyze \"" + text + "\" --json");
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Out.find("\"true_rows\": 536870912,"), std::string::npos) << run.Out.substr(0, 300);
  rusage usage{};
  // RUSAGE_CHILDREN counts only children that have been waited for, so this must come after
  // Quendle has closed its pipe. The peak covers all children since this process started, so a
  // hungrier run in an earlier test would show here too.
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  std::printf("parity of 29 of 30 variables: peak resident %ld KB\n", usage.ru_maxrss);
  // On Linux ru_maxrss is in kilobytes. Two vectors of 2^30 bits take 2 * 131072 = 262144 KB,
  // which leaves about 37 MB for all the rest.
  EXPECT_LT(usage.ru_maxrss, 300000);
}

// --extended reads indices, the textbook symbols, the stroke and the arrow;
// without it the same text is an error.
TEST(CommandLine, ExtendedNotation) {
  // Under --extended the columns go by index, x2 before x10, although x10 is written first. Each
  // value is set to the right edge of its heading, so the widths 2 and 3 show in the padding.
  const TRun table = Quendle("--extended --table \"x10 ↓ x2\"");
  EXPECT_EQ(table.Status, 0);
  EXPECT_EQ(table.Out, "x2 x10 Результат\n"
                       " 0   0 1\n"
                       " 0   1 0\n"
                       " 1   0 0\n"
                       " 1   1 0\n");
  const TRun equiv = Quendle("--extended --equiv \"a nand b\" \"¬a ∨ ¬b\"");
  EXPECT_EQ(equiv.Status, 0);
  // The ordinary notation reads "x" as a name and stops at the digit after it, hence character 2
  // and not the arrow further on.
  const TRun classic = Quendle("--table \"x10 ↓ x2\"", true);
  EXPECT_EQ(classic.Status, 2);
  EXPECT_NE(classic.Out.find("(символ 2)"), std::string::npos) << classic.Out;
  const TRun plus = Quendle("--extended --analyze \"a + b\"", true);
  EXPECT_EQ(plus.Status, 2);
  EXPECT_NE(plus.Out.find("(символ 3): Знак + не используется"), std::string::npos) << plus.Out;
}

// --notation writes every form of the analysis; ASCII is the default.
TEST(CommandLine, FormsInTheChosenNotation) {
  const TRun unicode = Quendle("--extended --analyze \"!x1 & x2 | x3\" --notation unicode");
  EXPECT_EQ(unicode.Status, 0);
  EXPECT_NE(unicode.Out.find("Минимальная ДНФ: ¬x₁ ∧ x₂ ∨ x₃\n"), std::string::npos) << unicode.Out;
  // The polynomial follows from x₂ ⊕ x₁ ∧ x₂ joined with x₃ by a or b = a ⊕ b ⊕ a ∧ b. The witness
  // against linearity below is its first monomial with more than one variable, written in the same
  // notation as the forms.
  EXPECT_NE(unicode.Out.find("Полином Жегалкина: x₁ ∧ x₂ ⊕ x₂ ⊕ x₃ ⊕ x₂ ∧ x₃ ⊕ x₁ ∧ x₂ ∧ x₃\n"),
            std::string::npos)
      << unicode.Out;
  EXPECT_NE(unicode.Out.find("L ✗  не линейна: в полиноме Жегалкина есть x₁ ∧ x₂\n"),
            std::string::npos)
      << unicode.Out;
  const TRun latex = Quendle("--analyze \"a -> b\" --json --notation latex");
  // LaTeX commands begin with a backslash, and JSON must double it. The C++ literal doubles it
  // once more, so four here are two in the output and one for whoever parses the JSON.
  EXPECT_NE(latex.Out.find("\"min_dnf\": \"\\\\neg a \\\\lor b\""), std::string::npos) << latex.Out;
  const TRun ascii = Quendle("--extended --analyze \"!x1 & x2 | x3\"");
  EXPECT_NE(ascii.Out.find("Минимальная ДНФ: !x1 & x2 | x3\n"), std::string::npos) << ascii.Out;
  const TRun bad = Quendle("--analyze a --notation html", true);
  EXPECT_EQ(bad.Status, 2);
  EXPECT_NE(bad.Out.find("--notation ждёт ascii, unicode или latex"), std::string::npos);
}

TEST(CommandLine, ErrorsAndUsage) {
  // Unreadable input and wrong options end with status 2, while a picture that cannot be written
  // to its path ends with 3. Positions count trailing blanks: "a & " has four characters, so the
  // missing operand is reported at character 5.
  struct {
    const char* Arguments;
    int Status;
    const char* Message; // part of standard error
  } const cases[] = {
      {"--analyze \"a & \"", 2, "quendle: ошибка в выражении (символ 5): Ожидается операнд\n"},
      {"--analyze \"a ∧ b\"", 2, "(символ 3): "},
      {"--equiv \"a\" \"b )\"", 2, "ошибка во втором выражении (символ 3)"},
      {"--analyze", 2, "ожидается одно выражение"},
      {"--equiv \"a\"", 2, "--equiv ждёт два выражения"},
      {"--table a --analyze", 2, "ровно один"},
      {"--table a --format xml", 2, "неизвестный формат таблицы: xml"},
      {"--frobnicate a", 2, "frobnicate"},
      {"--analyze a --max-terms 0", 2, "--max-terms"},
      {"--picture chart --output x.png a", 2, "неизвестный рисунок: chart"},
      {"--picture tree a", 2, "--output FILE.svg или FILE.png"},
      {"--picture tree --output x.gif a", 2, "--output FILE.svg или FILE.png"},
      {"--picture tree --output x.png --size 800 a", 2, "--size"},
      {"--picture tree --output x.png --size 8x8 a", 2, "--size"},
      {"--picture tree --output x.png \"a &\"", 2, "(символ 4): Ожидается операнд"},
      {"--picture table --output /nonexistent/x.png a", 3, "/nonexistent/x.png"},
  };
  for (const auto& c : cases) {
    const TRun run = Quendle(c.Arguments, true);
    EXPECT_EQ(run.Status, c.Status) << c.Arguments;
    EXPECT_NE(run.Out.find(c.Message), std::string::npos) << c.Arguments << ": " << run.Out;
  }
}

// Width and height from a PNG file's header chunk; 0 x 0 when it is not a PNG.
std::pair<unsigned, unsigned> PngSize(const std::string& path) {
  // The 24 bytes are the 8-byte signature, the chunk's length, its type at offset 12, and the
  // width and height at 16 and 20. A file that is absent or shorter fails the read and yields 0 x
  // 0.
  FILE* file = std::fopen(path.c_str(), "rb");
  unsigned char head[24] = {};
  const bool read = file && std::fread(head, 1, sizeof head, file) == sizeof head;
  if (file)
    std::fclose(file);
  if (!read || std::string(reinterpret_cast<char*>(head) + 12, 4) != "IHDR")
    return {0, 0};
  // PNG stores numbers with the highest byte first: 0, 0, 1, 64 give 1 * 256 + 64 = 320. Widening
  // to unsigned before the shift matters for the top byte, which would overflow a signed int when
  // it is 128 or more.
  auto word = [&](int at) {
    return unsigned{head[at]} << 24 | unsigned{head[at + 1]} << 16 | unsigned{head[at + 2]} << 8 |
           head[at + 3];
  };
  return {word(16), word(20)};
}

std::string ReadAll(const std::string& path) {
  std::string text;
  // A file that cannot be opened reads as an empty string, so the caller's checks on the content
  // fail instead of the test crashing.
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      text.append(buffer, n);
    std::fclose(file);
  }
  return text;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one character on, not after the whole match, so overlapping occurrences
  // count too.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Pictures need no display: the process draws off screen by itself.
TEST(CommandLine, PicturesWithoutADisplay) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array, and the path
  // may be copied only after the call.
  char pattern[] = "/tmp/quendle-picture-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  for (const char* view : {"diagram", "tree", "table"}) {
    const std::string png = dir + "/" + view + ".png";
    const TRun run = Quendle(
        "--picture " + std::string(view) + " --output " + png + " --size 320x200 \"a | !b\"", true);
    EXPECT_EQ(run.Status, 0) << view << ": " << run.Out;
    // Standard error is folded in, so success has to be silent on both streams. A warning about a
    // missing display would fail here.
    EXPECT_EQ(run.Out, "") << view;
    EXPECT_EQ(PngSize(png), std::make_pair(320u, 200u)) << view;
  }
  const std::string svg = dir + "/diagram.svg";
  const TRun run = Quendle("--picture diagram --output " + svg + " - <<< \"a & b & c & d\"");
  EXPECT_EQ(run.Status, 0);
  const std::string text = ReadAll(svg);
  // rfind with position 0 can match only at the very start, which makes it a prefix test.
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_EQ(Occurrences(text, "<circle"), 4u);
  EXPECT_EQ(Occurrences(text, "</svg>"), 1u);
  // The checks above are EXPECT and do not leave the test, so the directory is removed even when
  // one of them fails.
  EXPECT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}

// A function by its values in place of EXPR: its table with undefined rows
// marked, and its analysis with the vector in the JSON.
TEST(CommandLine, FunctionByItsValues) {
  // The number of values sets the number of variables: four give two. For Σm and № the names
  // settle it, so №6 with x,y is 6 = 0110 in binary. An undefined row, written "-" or "*", prints
  // as "-" in text and as null in JSON. Index spellings are unified in the heading: x_2 comes out
  // as x2.
  const struct {
    const char* Arguments;
    const char* Out;
  } cases[] = {
      {"--table --vector \"01-1\"", "a b Результат\n0 0 0\n0 1 1\n1 0 -\n1 1 1\n"},
      {"--table --vector \"Σm(1,2)\" --names p,q --format csv",
       "p,q,Результат\n0,0,0\n0,1,1\n1,0,1\n1,1,0\n"},
      {"--table --vector \"№6\" --names x,y --json",
       "{\"variables\": [\"x\", \"y\"], \"rows\": [[0, 0, 0], [0, 1, 1], [1, 0, 1], [1, 1, 0]]}\n"},
      {"--table --vector \"*1\" --json",
       "{\"variables\": [\"a\"], \"rows\": [[0, null], [1, 1]]}\n"},
      {"--table --vector - <<< \"f = (10)\"", "a Результат\n0 1\n1 0\n"},
      {"--extended --table --vector 0110 --names x1,x_2 --format csv",
       "x1,x2,Результат\n0,0,0\n0,1,1\n1,0,1\n1,1,0\n"},
      {"--extended --complete \"x1 nand x2\" \"x_1 & x2\"",
       "f1 = x1 nand x2:  T0 ✗  T1 ✗  S ✗  M ✗  "
       "L ✗\nf2 = x_1 & x2:  T0 ✓  T1 ✓  S ✗  M ✓  L ✗\nСистема полна\nБазисы: {f1}\n"},
  };
  for (const auto& c : cases) {
    const TRun run = Quendle(c.Arguments);
    EXPECT_EQ(run.Status, 0) << c.Arguments;
    EXPECT_EQ(run.Out, c.Out) << c.Arguments;
  }
  const TRun json = Quendle("--analyze --vector \"0110 1001\" --json");
  EXPECT_NE(json.Out.find("\"variables\": [\"a\", \"b\", \"c\"], \"rows\": 8, \"true_rows\": 4, "
                          "\"vector\": \"01101001\","),
            std::string::npos)
      << json.Out;
  // The highest row named is 7, so there are three variables; rows 1 and 5 are true and 3 and 7
  // are free. Taking the free rows as true leaves exactly the odd rows, so both minimal forms
  // shrink to c.
  const TRun undefined = Quendle("--analyze --vector \"Σm(1,5) d(3,7)\" --json");
  EXPECT_NE(undefined.Out.find("\"vector\": \"010-010-\""), std::string::npos) << undefined.Out;
  EXPECT_NE(undefined.Out.find("\"min_dnf\": \"c\", \"min_cnf\": \"c\""), std::string::npos)
      << undefined.Out;
  // The number is the vector read as binary: 01101001 = 64 + 32 + 8 + 1 = 105.
  const TRun text = Quendle("--analyze --vector \"0110 1001\"");
  EXPECT_NE(text.Out.find("Вектор значений: f = (0110 1001), номер 105\n"), std::string::npos)
      << text.Out;
}

TEST(CommandLine, CompletenessOfASystem) {
  // A system is complete when for each of the five classes some function lies outside it. The
  // conjunction is outside S and L, the negation outside T0, T1 and M, so these two suffice. The
  // vector 0111 is the disjunction, with the same classes as the conjunction, and gives the second
  // basis. The JSON numbers functions from 0, while the text calls the first one f1.
  const TRun complete = Quendle("--complete \"a & b\" \"!a\" 0111 --json");
  EXPECT_EQ(complete.Status, 0);
  EXPECT_EQ(complete.Out,
            "{\"functions\": [{\"T0\": true, \"T1\": true, \"S\": false, \"M\": true, \"L\": "
            "false}, {\"T0\": false, \"T1\": false, \"S\": true, \"M\": false, \"L\": true}, "
            "{\"T0\": true, \"T1\": true, \"S\": false, \"M\": true, \"L\": false}], "
            "\"complete\": true, \"closed_in\": [], \"bases\": [[0, 1], [1, 2]]}\n");
  // Both functions lie in T0, T1 and M, so nothing built from them can leave those classes, and
  // status 1 reports an incomplete system.
  const TRun monotone = Quendle("--complete \"a & b\" \"a | b\"");
  EXPECT_EQ(monotone.Status, 1);
  EXPECT_NE(monotone.Out.find("Система не полна: все функции лежат в классах T0, T1, M\n"),
            std::string::npos)
      << monotone.Out;
  const TRun sheffer = Quendle("--complete \"!(a & b)\"");
  EXPECT_EQ(sheffer.Status, 0);
  EXPECT_NE(sheffer.Out.find("Система полна\nБазисы: {f1}\n"), std::string::npos) << sheffer.Out;
}

TEST(CommandLine, ValuesErrorsAndUsage) {
  // Positions are counted inside the value of the option at fault, and a range covers the whole
  // bad name: in "a,not" it is characters 3–5. A vector that is too short is reported just past
  // its end, as with four values where three names need eight. Names differing only in case, or
  // only in the spelling of an index, count as the same.
  const struct {
    const char* Arguments;
    const char* Message; // part of standard error
  } cases[] = {
      {"--analyze --vector 011", "ошибка в --vector (символ 3): В векторе 3 значений"},
      {"--table --vector 0110 --names a,b,c", "ошибка в --vector (символ 5): Для n = 3 нужно 8"},
      {"--table --vector 0110 --names a,not", "ошибка в --names (символы 3–5): «not» — не имя"},
      {"--table --vector 0110 --names a,A", "ошибка в --names (символ 3): Имя a названо дважды"},
      {"--table --vector 0110 --names x1,x2",
       "ошибка в --names (символы 1–2): «x1» — имя с индексом: такие имена читает расширенная "
       "запись"},
      {"--extended --table --vector 0110 --names x1,y2a",
       "ошибка в --names (символы 4–6): «y2a» — не имя переменной"},
      {"--extended --table --vector 0110 --names x1,x_1",
       "ошибка в --names (символы 4–6): Имя x1 названо дважды"},
      {"--table --vector 105", "Номер функции 105 задаётся вместе с числом переменных n"},
      {"--table --vector 0110 a", "--vector задаёт функцию вместо выражения"},
      {"--equiv --vector 0110 a b", "--vector работает с --table, --analyze и --basis"},
      {"--table a --names a", "--names задаёт имена для --vector"},
      {"--complete", "--complete ждёт хотя бы одну функцию"},
      {"--complete a 01-1", "ошибка в функции 2 (символ 3): В системе у функции не может быть"},
      {"--complete \"a &\"", "ошибка в функции 1 (символ 4): Ожидается операнд"},
      {"--complete \"Σm(1,x)\"", "ошибка в функции 1 (символ 6): Недопустимый символ «x»"},
  };
  for (const auto& c : cases) {
    const TRun run = Quendle(c.Arguments, true);
    EXPECT_EQ(run.Status, 2) << c.Arguments;
    EXPECT_NE(run.Out.find(c.Message), std::string::npos) << c.Arguments << ": " << run.Out;
  }
}

TEST(CommandLine, HelpAndVersion) {
  const TRun help = Quendle("--help");
  EXPECT_EQ(help.Status, 0);
  for (const char* option : {"--table", "--analyze", "--equiv", "--format", "--json", "--vector",
                             "--names", "--complete"})
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  const TRun version = Quendle("--version");
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out.rfind("quendle ", 0), 0u) << version.Out;
  EXPECT_NE(version.Out.find("\nЛицензия GPL-3.0-or-later"), std::string::npos) << version.Out;
  // The short forms and --help-all that --help lists answer on the command
  // line too, with no display; --help-all adds Qt's own options.
  EXPECT_EQ(Quendle("-v").Out, version.Out);
  EXPECT_EQ(Quendle("-h").Out, help.Out);
  const TRun all = Quendle("--help-all");
  EXPECT_EQ(all.Status, 0);
  for (const char* option : {"--table", "--help-all", "--max-terms"})
    EXPECT_NE(all.Out.find(option), std::string::npos) << option;
  EXPECT_GT(all.Out.size(), help.Out.size());
}

// --steps adds the shown work after the report, and a "steps" member to its JSON.
TEST(CommandLine, AnalyzeStepsInTextAndJson) {
  // The run without --steps is the reference: the shown work may only be added after the report,
  // so the longer output must begin with the shorter one.
  const TRun plain = Quendle("--analyze \"a & b | !a & c | b & c\"");
  const TRun text = Quendle("--analyze \"a & b | !a & c | b & c\" --steps");
  EXPECT_EQ(text.Status, 0);
  // Two of the lines sought below can be checked by hand. Rows 001 and 011 differ in one place and
  // merge into 0-1, which is !a & c. The vector 01010011 gives 1111010 when each neighbouring pair
  // is added modulo 2, the triangle's line for row 001, and the 1 at its left edge puts the
  // monomial c into the polynomial.
  EXPECT_EQ(text.Out.substr(0, plain.Out.size()), plain.Out);
  for (const char* line : {"    001 + 011 → 0-1\n", "Минимальная ДНФ: a & b | !a & c\n",
                           "Минимальная КНФ: (!a | b) & (a | c)\n", "001 │ [1] 1 1 1 0 1 0\n"})
    EXPECT_NE(text.Out.find(line), std::string::npos) << line;
  const TRun json = Quendle("--analyze \"a xor b\" --steps --json");
  EXPECT_NE(json.Out.find(", \"steps\": {\"min_dnf\": {\"shown\": true, \"rows\": [1, 2],"),
            std::string::npos)
      << json.Out;
  EXPECT_NE(json.Out.find("\"chosen\": [\"01\", \"10\"], \"form\": \"!a & b | a & !b\"}"),
            std::string::npos);
  // The triangle starts from 0110, and neighbouring sums give 101, 11 and 0. Left edges of 1 stand
  // in rows 1 and 2, which are the monomials b and a.
  EXPECT_NE(json.Out.find("\"zhegalkin\": {\"shown\": true, \"rows\": [\"0110\", \"101\", "
                          "\"11\", \"0\"], \"left_ones\": [{\"row\": 1, \"monomial\": \"b\"}, "
                          "{\"row\": 2, \"monomial\": \"a\"}], \"polynomial\": \"a xor b\"}}}\n"),
            std::string::npos)
      << json.Out;
  // For nine variables the member is still present, but "shown" is false and a reason takes the
  // place of the steps.
  const TRun wide = Quendle("--analyze \"a|b|c|d|e|f|g|h|i\" --steps --json");
  EXPECT_NE(wide.Out.find("\"min_dnf\": {\"shown\": false, \"reason\": \"Шаги показываются"),
            std::string::npos);
}

// The report as a document: the format by name, formulas in the notation
// asked for (LaTeX's own in LaTeX), a function by its values, and the
// formats --analyze does not write refused.
TEST(CommandLine, AnalyzeReportDocuments) {
  // The documents include the derivations without --steps being given. Only fragments are checked,
  // chosen to show each format's escaping and its closing line; in HTML the ampersand of a formula
  // must appear as an entity.
  const struct {
    std::string Arguments;
    std::vector<std::string> Expected;
  } cases[] = {
      {"--analyze \"a & b | !c\" --format html",
       {"<!DOCTYPE html>", "<h2>Классы Поста</h2>", "<code>a &amp; b | !c</code>",
        "<h2>Как получена минимальная ДНФ</h2>", "</html>\n"}},
      {"--analyze \"a & b | !c\" --format markdown --notation unicode",
       {"# Анализ формулы\n", "`a ∧ b ∨ ¬c`", "## Полином Жегалкина треугольником"}},
      {"--analyze \"a & b | !c\" --format latex --notation unicode",
       {"\\documentclass", "\\(a \\land b \\lor \\neg c\\)", "\\end{document}\n"}},
      {"--analyze --vector \"0110 1001\" --format markdown",
       {"Функция задана значениями: 0110 1001", "## Карта Карно"}},
  };
  for (const auto& c : cases) {
    const TRun run = Quendle(c.Arguments);
    EXPECT_EQ(run.Status, 0) << c.Arguments;
    for (const std::string& expected : c.Expected)
      EXPECT_NE(run.Out.find(expected), std::string::npos) << c.Arguments << ": " << expected;
  }
  // csv is a valid format for --table, so the refusal has to come from --analyze itself.
  const TRun csv = Quendle("--analyze a --format csv", true);
  EXPECT_EQ(csv.Status, 2);
  EXPECT_NE(csv.Out.find("неизвестный формат анализа: csv"), std::string::npos) << csv.Out;
}

// The manual's worked answers: each <code data-args="ARGS" data-line="L">A</code>
// is what "quendle ARGS" prints on a line "L" + "A".
TEST(CommandLine, ManualExamplesAreWhatTheProgramAnswers) {
  std::ifstream file(QD_MANUAL);
  ASSERT_TRUE(file) << QD_MANUAL;
  const std::string manual{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The ampersand entity has to be decoded last. Decoded first, "&amp;lt;" would turn into "&lt;"
  // and then into "<", a character the manual never meant.
  const auto unescaped = [](std::string text) {
    for (const auto& [entity, c] :
         {std::pair{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
      for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at))
        text.replace(at, std::string_view(entity).size(), c);
    return text;
  };
  // Read by hand: std::regex trips a false uninitialised warning of GCC 12 under -O2.
  const std::string open = "<code data-args=\"", line = "\" data-line=\"", close = "\">";
  int examples = 0;
  for (std::size_t at = manual.find(open); at != std::string::npos;
       at = manual.find(open, at + 1), ++examples) {
    const std::size_t argsEnd = manual.find(line, at);
    const std::size_t lineEnd = manual.find(close, argsEnd);
    const std::size_t answerEnd = manual.find("</code>", lineEnd);
    // One check covers all three searches: a search that starts from npos finds nothing, so a
    // missing delimiter carries through to answerEnd.
    ASSERT_NE(answerEnd, std::string::npos) << manual.substr(at, 200);
    const std::string args = unescaped(manual.substr(at + open.size(), argsEnd - at - open.size()));
    // The newline at the end makes the answer reach the end of its printed line, so a longer
    // answer that merely starts the same way does not pass.
    const std::string expected =
        unescaped(manual.substr(argsEnd + line.size(), lineEnd - argsEnd - line.size())) +
        unescaped(manual.substr(lineEnd + close.size(), answerEnd - lineEnd - close.size())) + "\n";
    const TRun run = Quendle(args);
    EXPECT_NE(run.Out.find(expected), std::string::npos)
        << "quendle " << args << "\nexpected: " << expected << "got:\n"
        << run.Out;
  }
  // If the manual's markup changed so that no example matched, the loop would check nothing and
  // pass; this keeps it from doing so.
  EXPECT_GT(examples, 0) << "no checked example found in " << QD_MANUAL;
}

} // namespace

namespace {

// A proof through the program itself: from standard input, from a file, and
// a file that is not there.
TEST(CommandLine, CheckProofExitCodesAndJson) {
  // printf turns each \n into a line break, so the here-string delivers one formula per line. The
  // command substitution drops the last newline and the here-string puts one back.
  const TRun right = Quendle("--check-proof - --json <<< $(printf \"!(a | b)\\n!a & !b\\n\")");
  EXPECT_EQ(right.Status, 0) << right.Out;
  EXPECT_NE(right.Out.find(R"("law": "закон де Моргана")"), std::string::npos) << right.Out;
  // A wrong step gives status 1, like a negative answer elsewhere. The two lines first differ at a
  // = 1, b = 0, c = 0, where the first is 1 and the second is 0.
  const TRun wrong = Quendle("--check-proof - --json <<< $(printf \"a | b & c\\n(a | b) & c\\n\")");
  EXPECT_EQ(wrong.Status, 1) << wrong.Out;
  EXPECT_NE(wrong.Out.find(R"("mistake": "неверная дистрибутивность")"), std::string::npos);
  EXPECT_NE(wrong.Out.find(R"("counterexample": {"a": 1, "b": 0, "c": 0})"), std::string::npos);
  const TRun stroke =
      Quendle("--extended --check-proof - --json <<< $(printf \"x1 nor x2\\n!(x1 | x2)\\n\")");
  EXPECT_EQ(stroke.Status, 0) << stroke.Out;
  EXPECT_NE(stroke.Out.find("\"law\": \"выражение стрелки Пирса\""), std::string::npos)
      << stroke.Out;
  // A line that cannot be parsed is an input error with status 2, kept apart from a proof that was
  // read and found wrong. A proof file that cannot be opened also gives 2.
  const TRun broken = Quendle("--check-proof - <<< $(printf \"a\\n(b\\n\")");
  EXPECT_EQ(broken.Status, 2) << broken.Out;
  const TRun missing = Quendle("--check-proof /nonexistent/proof.txt", true);
  EXPECT_EQ(missing.Status, 2);
  EXPECT_NE(missing.Out.find("не удалось открыть"), std::string::npos) << missing.Out;
}

} // namespace
