// The command line, run as a separate process the way scripts run it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct TRun {
  int Status;
  std::string Out;
};

// Runs the program through bash with the arguments as written (quoted by the
// caller) and standard error folded into the output when asked.
TRun Quendle(const std::string& arguments, bool withErrors = false) {
  const std::string command = "bash -c '" + std::string(QD_QUENDLE) + " " + arguments + "'" +
                              (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  TRun run{-1, {}};
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.Out.append(buffer, n);
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(CommandLine, AnalyzeJson) {
  const TRun run = Quendle("--analyze \"a -> b\" --json");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out,
            "{\"variables\": [\"a\", \"b\"], \"rows\": 4, \"true_rows\": 3, \"class\": "
            "\"contingent\", \"sdnf\": \"!a & !b | !a & b | a & b\", \"sknf\": \"!a | b\", "
            "\"reduced_dnf\": \"!a | b\", \"min_dnf\": \"!a | b\", \"min_cnf\": \"!a | b\", "
            "\"min_exact\": true, \"zhegalkin\": \"1 xor a xor a & b\", \"post\": {\"T0\": false, "
            "\"T1\": true, \"S\": false, \"M\": false, \"L\": false}, \"post_witness\": {\"T0\": "
            "\"f(0,0) = 1\", \"S\": \"не самодвойственна: 00 → 1, 11 → 1\", \"M\": \"не монотонна: "
            "00 → 1, 10 → 0\", \"L\": \"не линейна: в полиноме Жегалкина есть a & b\"}, "
            "\"method\": \"table\", \"example_true\": {\"a\": 0, \"b\": 0}, \"example_false\": "
            "{\"a\": 1, \"b\": 0}, \"omitted_terms\": {\"sdnf\": 0, \"sknf\": 0, \"reduced_dnf\": "
            "0, \"min_dnf\": 0, \"min_cnf\": 0, \"zhegalkin\": 0}}\n");
}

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
  const TRun run = Quendle("--analyze \"a xor b xor c xor d\" --max-terms 2");
  EXPECT_NE(run.Out.find("СДНФ: !a & !b & !c & d | !a & !b & c & !d … (ещё 6 членов)"),
            std::string::npos)
      << run.Out;
}

TEST(CommandLine, BeyondTheTableAnalyzesBySolver) {
  std::string text;
  for (int i = 0; i < 32; ++i)
    text += std::string(i ? " | " : "") + "v" + static_cast<char>('a' + i % 26) +
            static_cast<char>('a' + i / 26);
  const TRun run = Quendle("--analyze \"" + text + "\" --json");
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Out.find("\"class\": \"contingent\""), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\"method\": \"sat\""), std::string::npos);
}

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

TEST(CommandLine, ReadsStandardInput) {
  const TRun run = Quendle("--table - --format csv <<< \"long_name | b\"");
  EXPECT_EQ(run.Out, "long_name,b,Результат\n0,0,0\n0,1,1\n1,0,1\n1,1,1\n");
  const TRun equiv = Quendle("--equiv - \"a\" <<< \"!!a\"");
  EXPECT_EQ(equiv.Status, 0);
}

// Thirty variables are 2^30 rows: a reader that stops early ends the program
// at once and without a complaint.
TEST(CommandLine, TableEndsWhenTheReaderStops) {
  std::string text;
  for (int i = 0; i < 30; ++i)
    text += std::string(i ? " & " : "") + "v" + static_cast<char>('a' + i % 26) +
            static_cast<char>('a' + i / 26);
  const TRun run = Quendle("--table \"" + text + "\" | head -n 3; exit ${PIPESTATUS[0]}", true);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 3) << run.Out.substr(0, 300);
  EXPECT_EQ(run.Out.find("quendle:"), std::string::npos);
}

TEST(CommandLine, ErrorsAndUsage) {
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
  };
  for (const auto& c : cases) {
    const TRun run = Quendle(c.Arguments, true);
    EXPECT_EQ(run.Status, c.Status) << c.Arguments;
    EXPECT_NE(run.Out.find(c.Message), std::string::npos) << c.Arguments << ": " << run.Out;
  }
}

TEST(CommandLine, HelpAndVersion) {
  const TRun help = Quendle("--help");
  EXPECT_EQ(help.Status, 0);
  for (const char* option : {"--table", "--analyze", "--equiv", "--format", "--json"})
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  const TRun version = Quendle("--version");
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out.rfind("quendle ", 0), 0u) << version.Out;
}

} // namespace
