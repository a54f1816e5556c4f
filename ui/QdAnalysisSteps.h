// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's sections of shown work: how the minimal ДНФ and КНФ
// were found (gluing rounds, the covering table as a grid, the choice) and
// the Zhegalkin triangle. Collapsed at first; a section is worked out only
// while it is open.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QWidget;

namespace qd {

struct TAnalysisResult;

class TAnalysisSteps : public QObject {
  Q_OBJECT

public:
  explicit TAnalysisSteps(QObject* parent = nullptr);
  ~TAnalysisSteps() override;

  // Builds the sections and hands each to addSection (title, content), which
  // returns its box; they start collapsed.
  void AddSections(const std::function<QWidget*(const QString&, QWidget*)>& addSection);
  // A new result: the open sections show it now, the others when opened.
  void Show(std::shared_ptr<const TAnalysisResult> result);

private:
  struct TSection;
  void Fill(TSection& section);
  void FillMinimization(TSection& section, bool clauses);
  void FillTriangle(TSection& section);

  std::array<std::unique_ptr<TSection>, 3> FSections;
  std::shared_ptr<const TAnalysisResult> FResult;
};

} // namespace qd
