// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdCommandLine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>

#include "analysis/QdBasis.h"
#include "analysis/QdCompleteness.h"
#include "analysis/QdEquivalence.h"
#include "analysis/QdNumerals.h"
#include "analysis/QdReport.h"
#include "analysis/QdReportDocument.h"
#include "analysis/QdReportWriter.h"
#include "analysis/QdStepsWriter.h"
#include "analysis/QdTableWriter.h"
#include "document/QdDocument.h"
#include "document/QdProofInput.h"
#include "parser/QdParser.h"
#include "parser/QdPrinter.h"
#include "ui/QdApplication.h"
#include "ui/QdValuesInput.h"
#include "views/QdPicture.h"

namespace qd {

namespace {

// Exit codes here: 0 is success, 1 a well-read input with a negative answer (formulas not
// equivalent, system not complete, basis that cannot express the function), 2 a bad option or an
// input that could not be read. A script can tell "no" from "not understood", so a new refusal of
// input should return 2.
constexpr int ExitUsage = 2;
// Comes from Finish when standard output cannot be flushed and from Picture when the file is not
// saved.
constexpr int ExitWriteFailed = 3;

struct TParsedFormula {
  std::unique_ptr<TExpression> Tree;
  TNames Names;
};

// Messages go to standard error, so a script that captures standard output gets results alone.
void Error(const std::string& text) { std::cerr << "quendle: " << text << std::endl; }

// Writes to standard output; false once it can take no more (a closed pipe
// ends the output quietly, other failures are reported).
bool Write(std::string_view text) {
  // A short count from fwrite is the failure sign. An empty text asks for 0 bytes, gets 0 and
  // counts as written.
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size())
    return true;
  // EPIPE can be seen here because RunCommandLine ignores SIGPIPE; with the default action the
  // process would end before this test. errno is read straight after fwrite, before another call
  // can change it.
  if (errno != EPIPE)
    Error(std::string("не удалось записать результат: ") + std::strerror(errno));
  return false;
}

// Ends a mode that writes to standard output. The stream is buffered, so a full disk may show up
// only at this flush; then the mode's own code gives way to 3. After a closed pipe the mode's code
// is kept, so Finish(1) still returns 1.
int Finish(int code) {
  if (std::fflush(stdout) != 0 && errno != EPIPE) {
    Error(std::string("не удалось записать результат: ") + std::strerror(errno));
    return ExitWriteFailed;
  }
  return code;
}

// The expression argument, or standard input for "-".
std::string ReadExpression(const QString& argument) {
  if (argument != QStringLiteral("-"))
    return argument.toStdString();
  // Standard input is read to its end, so the text can be had from it once per run. Picture and
  // Complete keep the string they receive here for their later steps.
  return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
}

// "символ 5", "символы 3–7": a 1-based span, end exclusive.
std::string SpanText(std::int32_t start, std::int32_t end) {
  // The end is exclusive, so the last character is end - 1. Start 3 and end 8 give 7 > 3 and the
  // range 3–7; start 5 and end 6 give 5 > 5, which is false, and the single form. An empty span
  // (start equal to end) also takes the single form.
  return end - 1 > start ? "символы " + std::to_string(start) + "–" + std::to_string(end - 1)
                         : "символ " + std::to_string(start);
}

// which is a phrase that completes the Russian sentence, such as "в --names", not a bare name.
void InputError(const std::string& which, const TInputError& error) {
  Error("ошибка " + which + " (" + SpanText(error.Start, error.End) + "): " + error.Message);
}

// The one place where --extended becomes a syntax, so expressions, names, system functions and
// proofs in one run are read by the same rules.
TSyntax SyntaxOf(const QCommandLineParser& parser) {
  return parser.isSet("extended") ? TSyntax::Extended : TSyntax::Classic;
}

// The function of --vector with its names: those of --names, whose count
// is then n, or a, b, c….
struct TValuesArgument {
  TPartialFunction Function;
  TNames Names;
};

// The names are read first because their count settles n, which ParseFunctionValues needs to
// interpret the values. With "x,y,z" n is 3. Without --names n stays empty, the parse finds the
// count itself and default names are made to match it afterwards.
std::optional<TValuesArgument> ValuesArgument(const QCommandLineParser& parser) {
  TValuesArgument result;
  std::optional<std::int32_t> n;
  if (parser.isSet("names")) {
    TNamesParse names = ParseNameList(parser.value("names").toStdString(), SyntaxOf(parser));
    if (names.Error) {
      InputError("в --names", *names.Error);
      return std::nullopt;
    }
    result.Names = std::move(names.Names);
    // Taken after the move into result.Names, so the size is read from the new owner and not from
    // the emptied parse result.
    n = static_cast<std::int32_t>(result.Names.size());
  }
  TValuesParse parsed = ParseFunctionValues(ReadExpression(parser.value("vector")), n);
  if (!parsed.Ok) {
    InputError("в --vector", {parsed.Error, parsed.ErrorStart, parsed.ErrorEnd});
    return std::nullopt;
  }
  // Tests n and not the option: n is set exactly when a name list was read, and given names must
  // not be replaced.
  if (!n)
    result.Names = DefaultNames(parsed.Function.VariableCount());
  result.Function = std::move(parsed.Function);
  return result;
}

// Parses like the window does; prints the window's message with its 1-based
// character span on failure.
std::optional<TParsedFormula> ParseText(const std::string& text, const char* which,
                                        TSyntax syntax) {
  TParsedFormula result;
  std::string message;
  std::int32_t start = 0, end = 0;
  std::string echo;
  // ParseExpression fills the names and the tree through its reference arguments and reports an
  // error through the callback. The callback copies the message and span into locals, which are
  // printed once the call has returned false. echo receives a further output that is not used
  // here.
  const bool ok = ParseExpression(
      text, result.Names, result.Tree,
      [&](const std::string& text, std::int32_t s, std::int32_t e) {
        message = text;
        start = s;
        end = e;
      },
      echo, syntax);
  if (ok)
    return result;
  Error(std::string("ошибка ") + which + " (" + SpanText(start, end) + "): " + message);
  return std::nullopt;
}

// Reads the argument or standard input, then parses it in the syntax of the run. which tells the
// user which argument failed, as --equiv has two of them.
std::optional<TParsedFormula> Parse(const QCommandLineParser& parser, const QString& argument,
                                    const char* which) {
  return ParseText(ReadExpression(argument), which, SyntaxOf(parser));
}

int Table(const QCommandLineParser& parser, const QString& argument) {
  // --format wins over --json here, and with neither the table is plain text. The name is checked
  // before any input is read, so a misspelt format is refused at once.
  const std::string formatName = parser.isSet("format") ? parser.value("format").toStdString()
                                 : parser.isSet("json") ? "json"
                                                        : "text";
  const auto format = TableFormatByName(formatName);
  if (!format) {
    Error("неизвестный формат таблицы: " + formatName +
          " (text, csv, tsv, markdown, latex или json)");
    return ExitUsage;
  }
  if (parser.isSet("vector")) {
    if (parser.isSet("steps")) {
      Error("--steps с --table показывает подформулы выражения, а у функции, заданной "
            "значениями, их нет");
      return ExitUsage;
    }
    // The values already are the function, so this branch writes the table from them and needs no
    // expression or compiled program.
    const auto values = ValuesArgument(parser);
    if (!values)
      return ExitUsage;
    WriteTruthTable(values->Function, values->Names, *format, Write);
    return Finish(0);
  }
  const auto formula = Parse(parser, argument, "в выражении");
  if (!formula)
    return ExitUsage;
  // A table has 2^n rows, so the limit is tested before the program is built. AnalyzeArgument
  // makes no such test; there the report's ByTable tells whether a table was used.
  if (formula->Names.size() > static_cast<std::size_t>(MaxTableVariables)) {
    Error("таблица истинности строится не более чем для " + std::to_string(MaxTableVariables) +
          " переменных, а в выражении их " + std::to_string(formula->Names.size()));
    return ExitUsage;
  }
  const TBitSlicedProgram program(*formula->Tree, static_cast<std::int32_t>(formula->Names.size()));
  // Declared out here because options keeps a pointer to the object inside: it has to live until
  // WriteTruthTable returns. It is filled only for --steps, otherwise the option keeps its
  // default.
  std::optional<TSubformulas> steps;
  TTableWriteOptions options;
  if (parser.isSet("steps"))
    options.Subformulas = &steps.emplace(*formula->Tree, formula->Names);
  // Write is passed as the sink, so the rows end in the stdout buffer and Finish must follow to
  // flush them.
  WriteTruthTable(program, formula->Names, *format, Write, {}, options);
  return Finish(0);
}

// Every form of the report written in the notation.
void WriteFormsIn(TAnalysisReport& report, TNotation notation) {
  // Replaces the texts in place, and the ASCII originals are gone afterwards. Code that needs the
  // forms as the analysis wrote them has to run before this call. A form added to the report must
  // be listed here too, or it stays in ASCII beside the converted ones.
  for (TCappedForm* form : {&report.Sdnf, &report.Sknf, &report.ReducedDnf, &report.MinDnf,
                            &report.MinCnf, &report.Zhegalkin})
    form->Text = InNotation(form->Text, notation);
  // A witness is more than one formula string, so it is printed anew from the membership, with the
  // notation applied to the formulas in it through the callback.
  for (TPostMembership& m : report.Post)
    m.Witness =
        WitnessPrinted(m, [notation](std::string_view f) { return InNotation(f, notation); });
  for (TBasisForm& basis : report.Bases)
    basis.Form.Text = InNotation(basis.Form.Text, notation);
}

// The analysis of EXPR or of --vector; none when they do not read (the
// error is written).
std::optional<TAnalysisReport> AnalyzeArgument(const QCommandLineParser& parser,
                                               const QString& argument, std::uint64_t maxTerms) {
  // Gives --analyze and --basis the same report whichever way the function came, so their code
  // does not have to tell values from a formula. maxTerms caps the written forms, and an empty
  // result means the message has already been printed.
  TReportOptions options;
  options.MaxTerms = maxTerms;
  if (parser.isSet("vector")) {
    const auto values = ValuesArgument(parser);
    if (!values)
      return std::nullopt;
    return AnalyzeValues(values->Function, values->Names, options);
  }
  const auto formula = Parse(parser, argument, "в выражении");
  if (!formula)
    return std::nullopt;
  // The qualified name means the library's Analyze; the one further down in this file takes the
  // parser and writes output.
  return qd::Analyze(*formula->Tree, formula->Names, options);
}

// The formula or the values as given; formulas in the notation asked for,
// LaTeX's own in a LaTeX document, Unicode for LaTeX asked in HTML or Markdown.
TReportSource ReportSourceOf(const QCommandLineParser& parser, const QString& argument,
                             TNotation notation, TReportFormat format) {
  TReportSource source;
  if (parser.isSet("vector"))
    source.Values = parser.value("vector").toStdString();
  else
    source.Formula = ReadExpression(argument);
  const TNotation shown = format == TReportFormat::Latex ? TNotation::Latex
                          : notation == TNotation::Latex ? TNotation::Unicode
                                                         : notation;
  // shown is captured by value because the function is stored in source and called after this one
  // has returned.
  source.Print = [shown](std::string_view ascii) { return InNotation(ascii, shown); };
  return source;
}

int WriteReportDocument(const TAnalysisReport& report, const TReportSource& source,
                        TReportFormat format) {
  Write(ReportDocument(report, source, format));
  return Finish(0);
}

// --format with --analyze: text, json or a document.
bool AnalyzeFormatKnown(const QCommandLineParser& parser) {
  // Called before the analysis, so an unknown format is refused without the cost of computing a
  // report. text and json are named here because Analyze writes them itself; ReportFormatByName
  // covers the document formats.
  if (!parser.isSet("format"))
    return true;
  const std::string name = parser.value("format").toStdString();
  if (name == "text" || name == "json" || ReportFormatByName(name))
    return true;
  Error("неизвестный формат анализа: " + name + " (text, json, html, markdown или latex)");
  return false;
}

int Analyze(const QCommandLineParser& parser, const QString& argument, std::uint64_t maxTerms,
            TNotation notation) {
  if (!AnalyzeFormatKnown(parser))
    return ExitUsage;
  std::optional<TAnalysisReport> report = AnalyzeArgument(parser, argument, maxTerms);
  if (!report)
    return ExitUsage;
  // The document is made from the report while its forms are still in ASCII; source.Print converts
  // them as they are written. This branch must therefore stay ahead of WriteFormsIn. It also
  // returns before --json and --steps are looked at.
  if (const auto document = ReportFormatByName(parser.value("format").toStdString()))
    return WriteReportDocument(*report, ReportSourceOf(parser, argument, notation, *document),
                               *document);
  // Either spelling asks for JSON, and --format text does not cancel --json here.
  const bool json = parser.isSet("json") || parser.value("format") == QStringLiteral("json");
  // The steps read the forms as the program writes them, before the notation.
  std::string steps;
  if (parser.isSet("steps") && !json)
    steps = StepsText(*report);
  WriteFormsIn(*report, notation);
  std::string output = json ? ReportJson(*report) : ReportText(*report);
  if (parser.isSet("steps"))
    output = json ? WithStepsJson(std::move(output), *report) : output + steps;
  Write(output);
  return Finish(0);
}

// What a script should know of a basis's formula, on standard error.
void NoteBasisForm(const TBasisForm& form) {
  if (IsFallback(form.Source))
    Error("формула записана " + BasisSourceText(form.Source));
  // Terms counts the whole formula and Omitted the part cut by --max-terms. With 1500 terms and
  // 500 omitted, the note speaks of the first 1000 out of 1500. The exit code stays 0, so this
  // note is the sign that the formula is cut.
  if (form.Form.Omitted > 0)
    Error("записаны первые " + TermCount(form.Form.Terms - form.Form.Omitted) + " из " +
          Grouped(form.Form.Terms) + "; формула неполна");
}

// The formula alone on standard output; what it was written from, when not
// the minimal forms, and terms left out go to standard error.
int Basis(const QCommandLineParser& parser, const QString& argument, std::uint64_t maxTerms,
          TNotation notation) {
  const std::string key = parser.value("basis").toStdString();
  // The key is looked up before the expression is read, so a wrong basis is reported even when the
  // expression is wrong too.
  const auto basis = BasisByKey(key);
  if (!basis) {
    Error("неизвестный базис: " + key + " (" + BasisKeys() + ")");
    return ExitUsage;
  }
  const std::optional<TAnalysisReport> report = AnalyzeArgument(parser, argument, maxTerms);
  if (!report)
    return ExitUsage;
  // Tested before Bases is indexed: the forms in a basis are made from the table, which a function
  // of too many variables does not have.
  if (!report->ByTable) {
    Error("в базисе функция записывается не более чем для " + std::to_string(MaxTableVariables) +
          " переменных, а в выражении их " + std::to_string(report->Variables.size()));
    return ExitUsage;
  }
  // Bases is indexed by the enumerator's value, so its entries must stay in the order of the
  // enumeration that BasisByKey returns.
  const TBasisForm& form = report->Bases[static_cast<std::size_t>(*basis)];
  if (!form.Form.Exists) {
    Error(std::string(BasisTitle(*basis)) + ": " + BasisCannotWrite);
    // The request was valid and the answer is "cannot", hence 1 and not 2. Nothing has been
    // written to standard output, so Finish is not needed.
    return 1;
  }
  NoteBasisForm(form);
  // One form is printed, so it is converted directly and the rest of the report is left as it is.
  Write(InNotation(form.Form.Text, notation) + "\n");
  return Finish(0);
}

// Both texts must parse before anything is compared; the first error ends the run. The verdict is
// given twice, as text or JSON and as the exit code, so a script can test the code alone.
int Equiv(const QCommandLineParser& parser, const QString& first, const QString& second) {
  const auto a = Parse(parser, first, "в первом выражении");
  if (!a)
    return ExitUsage;
  const auto b = Parse(parser, second, "во втором выражении");
  if (!b)
    return ExitUsage;
  const auto comparison = Compare(*a->Tree, a->Names, *b->Tree, b->Names);
  Write(parser.isSet("json") ? ComparisonJson(*comparison) : ComparisonText(*comparison));
  return Finish(comparison->Equivalent ? 0 : 1);
}

int Complete(const QCommandLineParser& parser, const QStringList& arguments) {
  std::vector<TSystemFunction> system;
  std::vector<std::string> texts;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    // texts and system grow together, entry i of both belonging to argument i; CompletenessText
    // gets the texts beside the result to show the functions as they were typed. One unreadable
    // function ends the run, since the verdict concerns the whole system.
    texts.push_back(ReadExpression(arguments[i]));
    TSystemEntry entry = ReadSystemFunction(texts.back(), SyntaxOf(parser));
    if (entry.Error) {
      // Counted from 1 to match F1, F2… in the help.
      InputError("в функции " + std::to_string(i + 1), *entry.Error);
      return ExitUsage;
    }
    system.push_back(std::move(entry.Function));
  }
  const TCompleteness completeness = CheckCompleteness(system);
  Write(parser.isSet("json") ? CompletenessJson(completeness)
                             : CompletenessText(completeness, texts));
  return Finish(completeness.Complete ? 0 : 1);
}

// The picture's size in pixels: "WxH".
std::optional<QSize> PictureSize(const QString& text) {
  // Five digits at most keep toInt far from overflow: the largest value is 99999. The true bounds
  // are tested below, both ends included, so 800x600 passes, while 8x600 and 99999x600 fit the
  // pattern and are refused.
  static const QRegularExpression Pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
  const QRegularExpressionMatch match = Pattern.match(text);
  if (!match.hasMatch())
    return std::nullopt;
  const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
  constexpr int Smallest = 16, Largest = 8192;
  if (size.width() < Smallest || size.height() < Smallest || size.width() > Largest ||
      size.height() > Largest)
    return std::nullopt;
  return size;
}

int Picture(const QCommandLineParser& parser, const QString& argument) {
  // The order must match TViewKind, because the index found here is cast to it when the view is
  // saved: "tree" gives 1. An unknown name, or none, gives -1.
  static const QStringList Views = {QStringLiteral("diagram"), QStringLiteral("tree"),
                                    QStringLiteral("table")};
  const int tab = static_cast<int>(Views.indexOf(parser.value("picture")));
  if (tab < 0) {
    Error("неизвестный рисунок: " + parser.value("picture").toStdString() +
          " (diagram, tree или table)");
    return ExitUsage;
  }
  const QString output = parser.value("output");
  // Lower-cased so that FILE.SVG is accepted as well. The name is checked before the expression is
  // read.
  const QString suffix = QFileInfo(output).suffix().toLower();
  if (output.isEmpty() || (suffix != QStringLiteral("png") && suffix != QStringLiteral("svg"))) {
    Error("--picture ждёт --output FILE.svg или FILE.png");
    return ExitUsage;
  }
  std::optional<QSize> size = QSize(632, 378); // the views' size in the window as designed
  // The assignment inside the condition is intended. Without --size the right side is not
  // evaluated and the default stays; with it, size takes the parsed value, and a failed parse
  // leaves it empty but returns before size is dereferenced.
  if (parser.isSet("size") && !(size = PictureSize(parser.value("size")))) {
    Error("--size ждёт ШИРИНАxВЫСОТА в пикселях, от 16 до 8192, например 800x600");
    return ExitUsage;
  }
  const std::string text = ReadExpression(argument);
  // Parsed for the sake of the error message with its character span; the tree is dropped, and the
  // document below is given the text itself.
  if (!ParseText(text, "в выражении", SyntaxOf(parser)))
    return ExitUsage;
  TQuendleDocument document;
  // Set before the text, so the syntax is already in force when the text arrives.
  document.SetSyntax(SyntaxOf(parser));
  document.SetText(QString::fromStdString(text));
  TPictureFrame frame;
  frame.Size = *size;
  // Loading fonts and drawing need a GUI application object, which RunCommandLine creates when
  // --picture is among the arguments. An empty string returned by SaveView means the file was
  // written.
  const QString error = SaveView(output, document, static_cast<TViewKind>(tab), frame,
                                 LoadEmbeddedFonts(), document.Text());
  if (!error.isEmpty()) {
    Error(error.toStdString());
    return ExitWriteFailed;
  }
  // The picture went to its file and standard output was not used, so there is nothing for Finish
  // to flush.
  return 0;
}

// --vector only with --table and --analyze, --names only with --vector; 0 when so.
int CheckValuesUsage(const QCommandLineParser& parser) {
  if (parser.isSet("vector") && !parser.isSet("table") && !parser.isSet("analyze") &&
      !parser.isSet("basis")) {
    Error("--vector работает с --table, --analyze и --basis");
    return ExitUsage;
  }
  if (parser.isSet("names") && !parser.isSet("vector")) {
    Error("--names задаёт имена для --vector");
    return ExitUsage;
  }
  return 0;
}

// The proof file, or standard input for "-".
int CheckProof(const QString& path, bool json, TSyntax syntax) {
  QFile file(path);
  // For "-" the already open stdin is attached, and the path given to the constructor plays no
  // part. Opened this way, the stream is not closed by QFile.
  const bool opened = path == QStringLiteral("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                  : file.open(QIODevice::ReadOnly);
  if (!opened) {
    Error("не удалось открыть " + path.toStdString() + ": " + file.errorString().toStdString());
    return ExitUsage;
  }
  const QByteArray bytes = file.readAll();
  std::string out, error;
  // The view points into bytes, which therefore has to outlive the call. Both out and error can be
  // filled: the error goes to standard error, the output to standard output, and the returned code
  // becomes the exit code unless the flush fails.
  const int code =
      CheckProofText(std::string_view(bytes.constData(), bytes.size()), json, out, error, syntax);
  if (!error.empty())
    Error(error);
  Write(out);
  return Finish(code);
}

} // namespace

// Scans from 1 because argv[0] is the program's own name. One argument starting with two dashes is
// enough, wherever it stands; a lone "-" or a single-dash option such as -platform is not.
bool IsCommandLine(int argc, char* argv[]) {
  // The short -h and -v that --help lists ask for the command line too.
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--", 2) == 0 || std::strcmp(argv[i], "-h") == 0 ||
        std::strcmp(argv[i], "-v") == 0)
      return true;
  return false;
}

int RunCommandLine(int argc, char* argv[]) {
  // A reader that stops early (| head) closes the pipe: writing then fails
  // with EPIPE, which ends the output quietly instead of killing the process.
  std::signal(SIGPIPE, SIG_IGN);
  // Pictures are drawn by the window's views, which need the widgets; with
  // no display named they are drawn off screen.
  bool picture = false;
  // The raw arguments are scanned because the kind of application object must be chosen before the
  // parser can run on its arguments. Comparing 9 characters, the length of "--picture", also
  // catches the form --picture=tree.
  for (int i = 1; i < argc; ++i)
    picture = picture || std::strncmp(argv[i], "--picture", 9) == 0;
  // Has to happen before QApplication is constructed, which is when the platform is chosen. A
  // value set by the user is kept.
  if (picture && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window system's notes about a headless run are no concern of a script.
  if (picture)
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      // Debug, information and warning messages are dropped. Qt still aborts after a fatal one
      // once the handler returns.
      if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << text.toStdString() << std::endl;
    });
  // Modes other than --picture run on the core object and so need no display or platform plugin.
  // Qt keeps a reference to argc, so the parameter itself is passed and lives as long as the
  // object.
  const std::unique_ptr<QCoreApplication> app =
      picture ? std::make_unique<QApplication>(argc, argv)
              : std::make_unique<QCoreApplication>(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("quendle"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QD_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Логический калькулятор: таблица истинности, анализ и сравнение формул.\n"
                     "Без этих параметров запускается окно программы. Выражение \"-\" читается из "
                     "стандартного ввода."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOptions({
      {"table", QStringLiteral("Таблица истинности выражения EXPR.")},
      {"analyze", QStringLiteral("Свойства выражения EXPR: классификация, СДНФ, СКНФ, "
                                 "сокращённая и минимальные ДНФ и КНФ, полином Жегалкина, "
                                 "классы Поста.")},
      {"equiv", QStringLiteral("Сравнение EXPR1 и EXPR2: равносильность и следование; код "
                               "выхода 1, если они не равносильны.")},
      {"picture",
       QStringLiteral("Рисунок выражения EXPR в файл --output (PNG или SVG по расширению): "
                      "diagram, tree или table."),
       QStringLiteral("view")},
      {"output", QStringLiteral("Файл рисунка: FILE.png или FILE.svg."), QStringLiteral("file")},
      {"size", QStringLiteral("Размер рисунка в пикселях (по умолчанию 632x378)."),
       QStringLiteral("WxH")},
      {"complete",
       QStringLiteral("Полнота системы функций F1 F2 … по критерию Поста: классы T0, T1, S, M, "
                      "L каждой функции, вердикт и все базисы; код выхода 1, если система не "
                      "полна. Функция — формула или вектор значений.")},
      {"vector",
       QStringLiteral("Функция по значениям вместо EXPR для --table и --analyze: вектор "
                      "(0110 1001, - или * — неопределённое значение), номера истинных строк "
                      "(Σm(1,3,5,6) d(2)) или номер функции (с --names)."),
       QStringLiteral("V")},
      {"names",
       QStringLiteral("Имена переменных для --vector через запятую (по умолчанию a, b, c…); "
                      "их число — число переменных."),
       QStringLiteral("a,b,c")},
      {"format",
       QStringLiteral("Формат вывода: для --table — text, csv, tsv, markdown, latex, json; для "
                      "--analyze — text, json или отчёт целиком со всеми разделами и ходом "
                      "решения: html, markdown, latex."),
       QStringLiteral("format")},
      {"json", QStringLiteral("Вывод в JSON.")},
      {"steps", QStringLiteral("Ход решения: с --analyze — как получены минимальные ДНФ и КНФ "
                               "(склеивание, импликантная таблица) и полином Жегалкина "
                               "треугольником; с --table — столбец каждой подформулы, "
                               "последний — всё выражение.")},
      {"check-proof",
       QStringLiteral("Проверка доказательства равносильности из файла: по формуле в строке, "
                      "# — комментарий; код выхода 1, если шаг неверен."),
       QStringLiteral("file")},
      {"notation",
       QStringLiteral("Запись выводимых формул: ascii (её принимает редактор; по умолчанию), "
                      "unicode (¬x₁ ∧ x₂) или latex (\\neg x_1 \\land x_2)."),
       QStringLiteral("notation"), QStringLiteral("ascii")},
      {"extended", QStringLiteral("Расширенная запись: индексы (x1, x_12), знаки ¬ ∧ ∨ ⊕ → ↔, "
                                  "штрих Шеффера (↑, nand) и стрелка Пирса (↓, nor).")},
      {"basis",
       QStringLiteral("Функция EXPR в базисе: nand (штрих Шеффера), nor (стрелка Пирса), and-not "
                      "(¬ и ∧), or-not (¬ и ∨), zhegalkin (⊕, ∧, 1) или imp-not (→ и ¬); "
                      "печатается одна формула, по минимальной ДНФ или КНФ."),
       QStringLiteral("basis")},
      {"max-terms",
       QStringLiteral("Наибольшее число членов в каждой выводимой формуле (по умолчанию 1000)."),
       QStringLiteral("n"), QStringLiteral("1000")},
  });
  parser.addPositionalArgument(QStringLiteral("EXPR"), QStringLiteral("Выражение или \"-\"."),
                               QStringLiteral("EXPR [EXPR2]"));

  // parse, unlike process, neither prints nor exits, so errors take this program's prefix and exit
  // code 2. In return --help and --version have to be handled by hand below.
  if (!parser.parse(QCoreApplication::arguments())) {
    Error(parser.errorText().toStdString());
    return ExitUsage;
  }
  // Help and version come before the count of modes, since they are normally given with no mode at
  // all.
  if (parser.isSet("help")) {
    Write(parser.helpText().toStdString());
    return Finish(0);
  }
  if (parser.isSet("help-all"))
    parser.process(QCoreApplication::arguments()); // prints Qt's options too, and exits
  if (parser.isSet("version")) {
    Write("quendle " QD_VERSION "\n"
          "Лицензия GPL-3.0-or-later: GNU GPL версии 3 или любой более поздней версии.\n");
    return Finish(0);
  }
  // Counts the modes present: "--table --analyze" makes 2 and "--json" alone makes 0, and both are
  // refused. A new mode must be added to this sum, to the message below and to the dispatch at the
  // end.
  const int modes = int{parser.isSet("table")} + int{parser.isSet("analyze")} +
                    int{parser.isSet("equiv")} + int{parser.isSet("picture")} +
                    int{parser.isSet("complete")} + int{parser.isSet("check-proof")} +
                    int{parser.isSet("basis")};
  if (modes != 1) {
    Error("укажите ровно один из параметров --table, --analyze, --equiv, --picture, --complete, "
          "--check-proof, --basis (справка: --help)");
    return ExitUsage;
  }
  if (const int usage = CheckValuesUsage(parser); usage != 0)
    return usage;
  bool numberOk = false;
  // The option has a default of 1000, so the check passes when it is not given. Text that is not a
  // number clears numberOk; zero converts well and is refused separately. The check runs in modes
  // that do not use the limit too.
  const qulonglong maxTerms = parser.value("max-terms").toULongLong(&numberOk);
  if (!numberOk || maxTerms == 0) {
    Error("--max-terms ждёт положительное число");
    return ExitUsage;
  }
  const auto notation = NotationByName(parser.value("notation").toStdString());
  if (!notation) {
    Error("--notation ждёт ascii, unicode или latex");
    return ExitUsage;
  }
  const QStringList arguments = parser.positionalArguments();
  // Handled before the common count of expressions, because --complete takes one or more and
  // --check-proof takes none.
  if (parser.isSet("complete")) {
    if (arguments.isEmpty()) {
      Error("--complete ждёт хотя бы одну функцию");
      return ExitUsage;
    }
    return Complete(parser, arguments);
  }
  if (parser.isSet("check-proof")) {
    if (!arguments.isEmpty()) {
      Error("--check-proof ждёт только файл доказательства");
      return ExitUsage;
    }
    return CheckProof(parser.value("check-proof"), parser.isSet("json"), SyntaxOf(parser));
  }
  const qsizetype wanted = parser.isSet("equiv") ? 2 : parser.isSet("vector") ? 0 : 1;
  // A separate message for an expression given beside --vector. With this case gone, the check
  // below has to word just the counts 1 and 2.
  if (wanted == 0 && !arguments.isEmpty()) {
    Error("--vector задаёт функцию вместо выражения: выражение не нужно");
    return ExitUsage;
  }
  if (arguments.size() != wanted) {
    Error(wanted == 2 ? "--equiv ждёт два выражения" : "ожидается одно выражение");
    return ExitUsage;
  }
  // value(0) gives an empty string when the list is empty, as it is with --vector; Table, Analyze
  // and Basis then take the function from the option. Indexing with [0] is left to the modes that
  // are sure to have their arguments.
  if (parser.isSet("table"))
    return Table(parser, arguments.value(0));
  if (parser.isSet("analyze"))
    return Analyze(parser, arguments.value(0), maxTerms, *notation);
  if (parser.isSet("picture"))
    return Picture(parser, arguments[0]);
  if (parser.isSet("basis"))
    return Basis(parser, arguments.value(0), maxTerms, *notation);
  // Exactly one mode was set and the others have returned, so this is --equiv, and the count above
  // guarantees both arguments.
  return Equiv(parser, arguments[0], arguments[1]);
}

} // namespace qd
