// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's section "В базисе": the function written in each of
// the six bases of the course, with its number of operations, in the
// window's notation, each copyable as it is or in a notation of its own.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "parser/QdPrinter.h"

class QWidget;

namespace qd {

struct TAnalysisResult;

class TAnalysisBases : public QObject {
  Q_OBJECT

public:
  static constexpr const char* Title = "В базисе";

  explicit TAnalysisBases(QObject* parent = nullptr);
  ~TAnalysisBases() override;

  // Builds the section and hands it to addSection (title, content).
  void AddSection(const std::function<QWidget*(const QString&, QWidget*)>& addSection);
  // A new result, or the same in another notation; hidden past the table.
  void Show(std::shared_ptr<const TAnalysisResult> result, TNotation notation);

private:
  struct TRow;
  void Copy(const TRow& row, TNotation notation) const;

  QWidget* FContent = nullptr;
  std::array<std::unique_ptr<TRow>, 6> FRows;
  std::shared_ptr<const TAnalysisResult> FResult;
  TNotation FNotation = TNotation::Ascii;
};

} // namespace qd
