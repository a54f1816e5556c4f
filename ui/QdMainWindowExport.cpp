// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's ways of getting work out: the table and the formula as text
// on the clipboard, the visible view as a picture file.
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>

#include "ui/QdApplication.h"
#include "ui/QdCopy.h"
#include "ui/QdCopyJob.h"
#include "ui/QdMainWindow.h"
#include "ui/QdWords.h"
#include "views/QdDiagramView.h"
#include "views/QdTableView.h"
#include "views/QdTreeView.h"

namespace qd {

namespace {

// One text, or tab-separated text with HTML beside it.
struct TTableCopy {
  // Html is filled only when no format was named. For a named format it stays empty and Text alone
  // is put on the clipboard.
  std::string Text, Html;
};

// Takes the data over: the clipboard owns it after release(), and when there is no clipboard the
// unique_ptr frees it on return.
void PutOnClipboard(std::unique_ptr<QMimeData> data) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    TQuendleApplication::ShowError(QStringLiteral("Буфер обмена недоступен."));
    return;
  }
  clipboard->setMimeData(data.release());
}

} // namespace

void TMainWindow::CopyTable(std::optional<TTableFormat> format) {
  // Zero rows has two causes, told apart by Expression: a formula with too many variables for a
  // table, or no formula at all.
  const std::int64_t tableRows = FDocument->RowCount();
  if (tableRows == 0) {
    TQuendleApplication::ShowError(
        FDocument->Expression
            ? QStringLiteral("Таблица истинности строится не более чем для %1 переменных.")
                  .arg(MaxTableVariables)
            : QStringLiteral("Нет формулы, таблицу которой можно скопировать."));
    return;
  }
  // The selected rows, else every row.
  const bool selected = FDocument->SelectedRowCount() > 0;
  // A selection is one unbroken run, given by its first row from 0 and its length: first 4 and
  // rows 3 mean rows 4, 5 and 6.
  std::uint64_t first = 0, rows = static_cast<std::uint64_t>(tableRows);
  if (selected) {
    first = static_cast<std::uint64_t>(FDocument->FirstSelectedRow());
    rows = static_cast<std::uint64_t>(FDocument->SelectedRowCount());
  }
  const TTableLook& shown = FViews.Table->Look();
  const TCopyLook look{FViews.Table->Subformulas(), shown.Digits, shown.RowNumbers};
  // The size test comes before the question and before any text is built, so a copy that is
  // refused costs nothing. It gets the same look as the writer, since subformula columns and row
  // numbers add to the text.
  if (TooLargeToCopy(rows, FDocument->Names.size(), look)) {
    QMessageBox::information(
        this, ApplicationTitle,
        (selected ? QStringLiteral("Выделено строк: %1. Для буфера обмена это слишком много. "
                                   "Выделите меньше строк ")
                        .arg(rows)
                  : QStringLiteral("В таблице %1: для буфера обмена это слишком много. "
                                   "Выделите строку ")
                        .arg(CountOf(rows, "строка", "строки", "строк"))) +
            QStringLiteral("или запишите таблицу в файл из командной строки:\n"
                           "quendle --table %1--format tsv %2 > таблица.tsv")
                .arg(look.Subformulas ? QStringLiteral("--steps ") : QString(),
                     ShellWord(FLastValidText)));
    return;
  }
  // Exactly AskBeforeCopyRows rows are copied without a question. The same limit below chooses
  // between copying at once and starting a thread, so a copy that reaches the thread has been
  // confirmed here.
  if (rows > AskBeforeCopyRows &&
      QMessageBox::question(
          this, ApplicationTitle,
          selected ? QStringLiteral("Выделено строк: %1. Скопировать их?").arg(rows)
                   : QStringLiteral("В таблице %1. Скопировать её целиком?")
                         .arg(CountOf(rows, "строка", "строки", "строк"))) != QMessageBox::Yes)
    return;

  auto program = std::make_shared<const TBitSlicedProgram>(
      *FDocument->Expression, static_cast<std::int32_t>(FDocument->Names.size()));
  // Captures its inputs by value and not the window, so it can run on either thread. The program
  // sits behind a shared_ptr because the closure is copied into the thread, and the copies then
  // share one program.
  auto work = [program, names = FDocument->Names, format, first, rows,
               look](const TWorkControl& control) -> std::optional<TTableCopy> {
    // With two texts each takes half of the progress.
    TWorkControl half = control;
    // Tab-separated text fills the first half of the bar: 0.4 of it is reported as 0.2. With a
    // named format there is one text, and control's own Progress stays in place.
    if (control.Progress && !format)
      half.Progress = [&control](double f) { control.Progress(f / 2); };
    auto text =
        TableText(*program, names, format.value_or(TTableFormat::Tsv), first, rows, half, look);
    if (!text)
      return std::nullopt;
    if (format)
      return TTableCopy{std::move(*text), {}};
    // HTML fills the second half: 0.4 of it is reported as 0.7. A named format has already
    // returned, so this needs no test of format.
    if (control.Progress)
      half.Progress = [&control](double f) { control.Progress(0.5 + f / 2); };
    auto html = TableText(*program, names, TTableFormat::Html, first, rows, half, look);
    if (!html)
      return std::nullopt;
    return TTableCopy{std::move(*text), std::move(*html)};
  };
  // Touches the clipboard, so it must run on the GUI thread. The worker therefore hands it over in
  // a queued call and does not call it itself.
  auto put = [format](const TTableCopy& copy) {
    if (format) {
      auto data = std::make_unique<QMimeData>();
      data->setText(QString::fromStdString(copy.Text));
      PutOnClipboard(std::move(data));
    } else {
      PutOnClipboard(TableMime(copy.Text, copy.Html));
    }
  };
  // This comes before the short path too. Otherwise a long copy still running could finish later
  // and overwrite the newer, shorter one on the clipboard.
  FCopyJob.reset(); // a newer copy replaces an older one
  if (rows <= AskBeforeCopyRows) {
    put(*work({}));
    return;
  }

  FCopyJob = std::make_unique<TCopyJob>();
  // The number is kept both in the job and in the closures below. If copy 3 reports after copy 4
  // has begun, its 3 does not match the job's 4 and the report is dropped.
  const std::uint64_t generation = FCopyJob->Generation = ++FCopyGeneration;
  // Called on the GUI thread only, where FCopyJob is set and reset. It tests for null first,
  // because a cancelled or finished copy leaves no job.
  auto current = [this, generation] { return FCopyJob && FCopyJob->Generation == generation; };
  auto* dialog = new QProgressDialog(QStringLiteral("Копируем таблицу…"), QStringLiteral("Отмена"),
                                     0, 1000, this);
  dialog->setWindowModality(Qt::WindowModal);
  // Zero shows the dialog at once; by default QProgressDialog waits some seconds first.
  dialog->setMinimumDuration(0);
  dialog->setValue(0);
  connect(dialog, &QProgressDialog::canceled, this, [this, current] {
    if (current())
      FCopyJob.reset();
  });
  FCopyJob->Dialog = dialog;
  // The worker gets the flag's address here, so that it never has to read FCopyJob, which the GUI
  // thread may reset at any moment.
  const std::atomic<bool>* stop = &FCopyJob->Stop;
  FCopyJob->Thread = std::jthread([this, work, put, current, stop] {
    TWorkControl control;
    control.Stop = stop;
    control.Progress = [this, current](double fraction) {
      // Queued to the GUI thread, which owns the dialog. The call may arrive after the job is
      // gone, hence the tests. A fraction of 0.375 becomes 375 on the bar's scale of 1000.
      QMetaObject::invokeMethod(
          this,
          [this, current, fraction] {
            if (current() && FCopyJob->Dialog)
              FCopyJob->Dialog->setValue(static_cast<int>(fraction * 1000));
          },
          Qt::QueuedConnection);
    };
    // The shared_ptr lets the queued closure copy a pointer and not the texts, which are large on
    // this path.
    auto result = std::make_shared<std::optional<TTableCopy>>(work(control));
    QMetaObject::invokeMethod(
        this,
        [this, current, put, result] {
          if (!current())
            return;
          // An empty result means the work gave up, and the clipboard keeps what it held.
          if (*result)
            put(**result);
          // Last, because it destroys the job. It runs on the GUI thread, not on the worker, so
          // the thread is never destroyed from within itself.
          FCopyJob.reset();
        },
        Qt::QueuedConnection);
  });
}

// Takes the document's own text, not FLastValidText, and does not test whether it parsed.
void TMainWindow::CopyFormula() { PutOnClipboard(FormulaMime(FDocument->Text())); }

} // namespace qd

namespace qd {

// The help tab gives nullopt, and the callers decide what that means: VisibleViewPicture falls
// back to the table, SavePictureTo returns a reason, SavePicture does nothing.
std::optional<TViewKind> TMainWindow::VisibleView() const {
  switch (Tab()) {
  case TTab::Diagram:
    return TViewKind::Diagram;
  case TTab::Tree:
    return TViewKind::Tree;
  case TTab::Table:
    return TViewKind::Table;
  default:
    return std::nullopt;
  }
}

// The view as shown: its size (the tree's without scroll bars) and its
// scroll position and zoom.
TPictureFrame TMainWindow::ShownFrame(TViewKind kind, bool marks) const {
  if (kind == TViewKind::Diagram)
    return {FViews.Diagram->size(), 1.0, marks, FViews.Diagram};
  if (kind == TViewKind::Tree)
    return {FViews.Tree->viewport()->size(), 1.0, marks, FViews.Tree};
  // Whatever is neither diagram nor tree ends here, so a new TViewKind would get the table's frame
  // unless a branch is added.
  return {FViews.Table->size(), 1.0, marks, FViews.Table};
}

// The help tab pictures the truth table, as the copy always has.
QImage TMainWindow::VisibleViewPicture(bool marks) const {
  const TViewKind kind = VisibleView().value_or(TViewKind::Table);
  return RenderView(*FDocument, kind, ShownFrame(kind, marks), font());
}

QString TMainWindow::SavePictureTo(const QString& path) const {
  const auto kind = VisibleView();
  if (!kind)
    return QStringLiteral("На вкладке «Справка» нет рисунка: выберите диаграмму, дерево или "
                          "таблицу.");
  // Marks are off, so a saved file has no hover outlines or selected rows. The text passed is that
  // of the expression the views show, which can differ from the editor's while that has an error.
  return SaveView(path, *FDocument, *kind, ShownFrame(*kind, false), font(), FLastValidText);
}

void TMainWindow::CopyPicture(bool marks) {
  const QImage picture = VisibleViewPicture(marks);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    TQuendleApplication::ShowError(QStringLiteral("Буфер обмена недоступен."));
    return;
  }
  clipboard->setImage(picture);
  // setImage reports no result, so the clipboard is read back to find out whether the picture
  // arrived.
  const QMimeData* data = clipboard->mimeData();
  if (!data || !data->hasImage())
    TQuendleApplication::ShowError(
        QStringLiteral("Не удалось поместить изображение в буфер обмена."));
}

void TMainWindow::SavePicture() {
  // Tested before the dialog opens, so that no file name is asked for on the help tab.
  // SavePictureTo tests again because it can be called directly.
  const auto kind = VisibleView();
  if (!kind)
    return;
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Сохранить рисунок"), ViewFileName(*kind) + QStringLiteral(".png"),
      QStringLiteral("Рисунок PNG (*.png);;Рисунок SVG (*.svg)"));
  if (path.isEmpty())
    return;
  const QString error = SavePictureTo(path);
  if (!error.isEmpty())
    TQuendleApplication::ShowError(error);
}

} // namespace qd

namespace qd {

// The command says what it copies: the whole table, or the selected rows,
// numbered from 1 as a student counts them.
void TMainWindow::UpdateCopyTableText() {
  // Rows count from 0 in the document and from 1 in the text: first selected row 4 with count 3
  // gives first = 5 and "5–7", the end being 5 + 3 - 1. With no selection, first is not used.
  const std::int64_t count = FDocument->SelectedRowCount();
  const std::int64_t first = FDocument->FirstSelectedRow() + 1;
  QString text = QStringLiteral("&Копировать таблицу");
  if (count == 1)
    text = QStringLiteral("&Копировать строку %1").arg(first);
  else if (count > 1)
    text = QStringLiteral("&Копировать строки %1–%2").arg(first).arg(first + count - 1);
  FActions.CopyTable->setText(text);
}

} // namespace qd
