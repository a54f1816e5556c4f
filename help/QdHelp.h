// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The help manual: an HTML document with illustrations drawn by the
// program's own views, from documents of their own, when the manual is loaded.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <functional>

class QTextDocument;

namespace qd {

// A picture of the whole window showing tab with the given expression, or a
// null picture when the window is not in that state.
using TWindowShot = std::function<QImage(int tab, const QString& expression)>;

// A picture of the analysis window's section with the given title, for formula
// and, in the comparison, comparand, width pixels wide and height high; null
// when it cannot be drawn.
using TAnalysisShot = std::function<QImage(const QString& section, const QString& formula,
                                           const QString& comparand, int width, int height)>;

struct THelpFigure {
  QString Name, Kind, Payload;
  int Width = 0, Height = 0;
};

// Reads the figure list: "NAME | KIND | WIDTH | HEIGHT | PAYLOAD" per line.
std::vector<THelpFigure> ReadHelpFigures(const QString& text);

// Draws one figure; a figure that cannot be drawn gives a small picture
// saying so, never an error.
QImage RenderHelpFigure(const THelpFigure& figure, const QFont& windowFont,
                        const TWindowShot& windowShot, const TAnalysisShot& analysisShot = {});

// The view of tab 0, 1 or 2 for expression, drawn from a document of its own
// through the views the window uses; null when the expression is not valid.
QImage RenderWindowFigure(int tab, const QString& expression, const QFont& windowFont, int w,
                          int h);

// The Karnaugh map of expression with its minimal ДНФ's terms as loops, drawn
// by the analysis window's view; null when the expression is not valid or has
// fewer than 2 or more than 6 variables.
QImage RenderKarnaughFigure(const QString& expression, const QFont& windowFont, int w, int h);

// Loads the manual from the program's resources into document, with every
// figure registered as an image resource "fig:NAME". Returns the number of
// figures drawn.
int LoadHelpDocument(QTextDocument& document, const QFont& windowFont,
                     const TWindowShot& windowShot, const TAnalysisShot& analysisShot = {});

} // namespace qd
