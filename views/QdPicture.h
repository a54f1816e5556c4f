// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Any view of a document as a picture: one path for the clipboard, picture
// files, the command line and the manual. The view is drawn afresh by a view
// of its own over a copy of the document's state, so the shown views and the
// document are left as they are.
#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

class QPainter;
class QWidget;

namespace qd {

class TQuendleDocument;

enum class TViewKind { Diagram, Tree, Table };

// How a picture is framed: its size in units (for the tree, its viewport's),
// pixels per unit, whether the marks of the moment are drawn (hover
// outlines, the selected rows), and a shown view of the same kind whose
// scroll position and zoom it keeps; without one, as a fresh view shows it.
struct TPictureFrame {
  QSize Size{632, 378};
  double Scale = 1.0;
  bool Marks = false;
  const QWidget* Shown = nullptr;
};

QImage RenderView(const TQuendleDocument& document, TViewKind kind, const TPictureFrame& frame,
                  const QFont& font);

// The same drawing steps replayed on painter, a vector device.
void RecordView(QPainter& painter, const TQuendleDocument& document, TViewKind kind,
                const TPictureFrame& frame, const QFont& font);

// Writes the picture as PNG or SVG by the file name's ending; description
// goes into the SVG. The reason it could not, or an empty text.
QString SaveView(const QString& path, const TQuendleDocument& document, TViewKind kind,
                 const TPictureFrame& frame, const QFont& font, const QString& description);

// The suggested file name of a view's picture, without an ending.
QString ViewFileName(TViewKind kind);

} // namespace qd
