// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window puts on the clipboard as text: the truth table in the
// writers' formats (the words the table shows, истина/ложь) and the formula
// as coloured rich text beside its plain text.
#pragma once

#include <QMimeData>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analysis/QdTableWriter.h"
#include "analysis/QdTruthVector.h"
#include "core/QdCore.h"
#include "parser/QdParser.h"

namespace qd {

// Tables past this many rows are copied only after a question, off the GUI thread.
inline constexpr std::uint64_t AskBeforeCopyRows = std::uint64_t{1} << 16;
// Past this the two texts would take hundreds of megabytes: the command
// line writes such tables to a file instead.
inline constexpr std::uint64_t MaxCopiedRows = std::uint64_t{1} << 18;

// What the table shows besides the plain table: the subformulas' columns
// when given, 1 and 0 for истина and ложь, numbered rows.
struct TCopyLook {
  std::shared_ptr<const TSubformulas> Subformulas;
  bool Digits = false;
  bool RowNumbers = false;
};

// Past this many cells, or header bytes, a copy with subformulas is left to
// the command line as well.
inline constexpr std::uint64_t MaxCopiedCells = std::uint64_t{1} << 22;
inline constexpr std::uint64_t MaxCopiedHeaderBytes = std::uint64_t{1} << 24;
// Whether rows of the table of n variables, as look shows them, are too much
// for the clipboard.
bool TooLargeToCopy(std::uint64_t rows, std::size_t n, const TCopyLook& look);

// The table as the window shows it: the header, then count rows from first
// (every row when count is empty). HTML comes as a whole small document.
// Empty when stopped.
std::optional<std::string> TableText(const TBitSlicedProgram& program, const TNames& names,
                                     TTableFormat format, std::uint64_t first = 0,
                                     std::optional<std::uint64_t> count = std::nullopt,
                                     const TWorkControl& control = {}, const TCopyLook& look = {});

// Tab-separated text and an HTML table on one clipboard entry, so the table
// pastes as cells into spreadsheets and word processors.
std::unique_ptr<QMimeData> TableMime(const std::string& tsv, const std::string& html);

// The formula coloured as the editor shows it: HTML from the scanner's
// token spans of text, the scanner's echo as RTF, and the plain text.
QString FormulaHtml(const QString& text, const TTokenSpans& spans);
std::unique_ptr<QMimeData> FormulaMime(const QString& text);

} // namespace qd
