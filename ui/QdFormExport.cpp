// The window's ways of getting work out: the table and the formula as text
// on the clipboard, the visible view as a picture file.
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

#include "ui/QdApplication.h"
#include "ui/QdCopy.h"
#include "ui/QdCopyJob.h"
#include "ui/QdForm.h"
#include "ui/QdWords.h"
#include "views/QdDiagramView.h"
#include "views/QdTableView.h"
#include "views/QdTreeView.h"

namespace qd {

namespace {

// One text, or tab-separated text with HTML beside it.
struct TTableCopy {
  // Html is filled only when no format was asked for; a copy in one chosen format leaves it empty.
  std::string Text, Html;
};

// Owns data until the clipboard is known to exist: without one the user sees an error and the data
// is freed on return. QClipboard takes over the object it is given, hence the release below.
void PutOnClipboard(std::unique_ptr<QMimeData> data) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    TQuendleApplication::ShowError(QStringLiteral("Буфер обмена недоступен."));
    return;
  }
  clipboard->setMimeData(data.release());
}

} // namespace

// Settles the row range, asks if it is large, then makes the texts. Up to AskBeforeCopyRows rows
// are written at once on the GUI thread; more go to a worker that reports back through queued
// calls. Each early return leaves a copy already running untouched.
void TQuendleForm::CopyTable(std::optional<TTableFormat> format) {
  const std::int64_t tableRows = Document->RowCount();
  if (tableRows == 0) {
    TQuendleApplication::ShowError(
        Document->Expression
            ? QStringLiteral("Таблица истинности строится не более чем для %1 переменных.")
                  .arg(MaxTableVariables)
            : QStringLiteral("Нет формулы, таблицу которой можно скопировать."));
    return;
  }
  // The selected rows, else every row.
  const bool selected = Document->SelectedRowCount() > 0;
  // The range is first plus a count, so rows 4 to 6 selected give first = 4 and rows = 3.
  std::uint64_t first = 0, rows = static_cast<std::uint64_t>(tableRows);
  if (selected) {
    first = static_cast<std::uint64_t>(Document->FirstSelectedRow());
    rows = static_cast<std::uint64_t>(Document->SelectedRowCount());
  }
  if (rows > MaxCopiedRows) {
    QMessageBox::information(
        this, ApplicationTitle,
        (selected ? QStringLiteral("Выделено строк: %1. Для буфера обмена это слишком много. "
                                   "Выделите меньше строк ")
                        .arg(rows)
                  : QStringLiteral("В таблице %1: для буфера обмена это слишком много. "
                                   "Выделите строку ")
                        .arg(CountOf(rows, "строка", "строки", "строк"))) +
            QStringLiteral("или запишите таблицу в файл из командной строки:\n"
                           "quendle --table --format tsv %1 > таблица.tsv")
                .arg(ShellWord(FLastValidText)));
    return;
  }
  if (rows > AskBeforeCopyRows &&
      QMessageBox::question(
          this, ApplicationTitle,
          selected ? QStringLiteral("Выделено строк: %1. Скопировать их?").arg(rows)
                   : QStringLiteral("В таблице %1. Скопировать её целиком?")
                         .arg(CountOf(rows, "строка", "строки", "строк"))) != QMessageBox::Yes)
    return;

  // The work captures this program, a copy of the names and the range, but not the window, so it
  // can run on another thread while the document is edited.
  auto program = std::make_shared<const TBitSlicedProgram>(
      *Document->Expression, static_cast<std::int32_t>(Document->Names.size()));
  auto work = [program, names = Document->Names, format, first,
               rows](const TWorkControl& control) -> std::optional<TTableCopy> {
    // With two texts each takes half of the progress.
    TWorkControl half = control;
    // Example with two texts: the first one half done moves the bar to 0.25, the second one half
    // done to 0.75. With a single format the progress passes through unscaled.
    if (control.Progress && !format)
      half.Progress = [&control](double f) { control.Progress(f / 2); };
    auto text = TableText(*program, names, format.value_or(TTableFormat::Tsv), first, rows, half);
    if (!text)
      return std::nullopt;
    if (format)
      return TTableCopy{std::move(*text), {}};
    if (control.Progress)
      half.Progress = [&control](double f) { control.Progress(0.5 + f / 2); };
    auto html = TableText(*program, names, TTableFormat::Html, first, rows, half);
    if (!html)
      return std::nullopt;
    return TTableCopy{std::move(*text), std::move(*html)};
  };
  // Touches the clipboard, so it is called on the GUI thread only: directly for a small copy, from
  // a queued call for a large one.
  auto put = [format](const TTableCopy& copy) {
    if (format) {
      auto data = std::make_unique<QMimeData>();
      data->setText(QString::fromStdString(copy.Text));
      PutOnClipboard(std::move(data));
    } else {
      PutOnClipboard(TableMime(copy.Text, copy.Html));
    }
  };
  FCopyJob.reset(); // a newer copy replaces an older one
  if (rows <= AskBeforeCopyRows) {
    put(*work({}));
    return;
  }

  FCopyJob = std::make_unique<TCopyJob>();
  // Queued calls of a cancelled copy can still arrive after the next has begun. If copy 1 is
  // cancelled and copy 2 started, a late call holding 1 finds generation 2 and does nothing. The
  // check reads FCopyJob, so it belongs on the GUI thread.
  const std::uint64_t generation = FCopyJob->Generation = ++FCopyGeneration;
  auto current = [this, generation] { return FCopyJob && FCopyJob->Generation == generation; };
  auto* dialog = new QProgressDialog(QStringLiteral("Копируем таблицу…"), QStringLiteral("Отмена"),
                                     0, 1000, this);
  dialog->setWindowModality(Qt::WindowModal);
  // With no minimum duration, the first setValue shows the dialog at once instead of after Qt's
  // usual delay.
  dialog->setMinimumDuration(0);
  dialog->setValue(0);
  connect(dialog, &QProgressDialog::canceled, this, [this, current] {
    if (current())
      FCopyJob.reset();
  });
  FCopyJob->Dialog = dialog;
  // The thread's function takes no stop token, so this flag is what tells the work to end. It
  // lives in the job, which must therefore outlast the thread.
  const std::atomic<bool>* stop = &FCopyJob->Stop;
  FCopyJob->Thread = std::jthread([this, work, put, current, stop] {
    TWorkControl control;
    control.Stop = stop;
    control.Progress = [this, current](double fraction) {
      QMetaObject::invokeMethod(
          this,
          [this, current, fraction] {
            if (current() && FCopyJob->Dialog)
              FCopyJob->Dialog->setValue(static_cast<int>(fraction * 1000));
          },
          Qt::QueuedConnection);
    };
    // Shared, so that the queued call carries the texts, which may be large, without copying them.
    auto result = std::make_shared<std::optional<TTableCopy>>(work(control));
    QMetaObject::invokeMethod(
        this,
        [this, current, put, result] {
          if (!current())
            return;
          if (*result)
            put(**result);
          // Released here and not in the worker: destroying a std::jthread joins it, which a
          // thread cannot do to itself. This also runs when the work gave no result.
          FCopyJob.reset();
        },
        Qt::QueuedConnection);
  });
}

void TQuendleForm::CopyFormula() { PutOnClipboard(FormulaMime(Document->Text())); }

} // namespace qd

namespace qd {

// Must pick the same view as RecordVisibleView, since the SVG takes its size from here and its
// drawing from there. The table is the fallback, also while the window is hidden, because
// isVisible is then false for its children.
QSize TQuendleForm::VisibleViewSize() const {
  if (DiagramPaintBox->isVisible())
    return DiagramPaintBox->size();
  if (TreePaintBox->isVisible())
    return TreePaintBox->viewport()->size();
  return TruthTableGrid->viewport()->size();
}

void TQuendleForm::RecordVisibleView(QPainter& painter) {
  if (DiagramPaintBox->isVisible())
    DiagramPaintBox->Record(painter);
  else if (TreePaintBox->isVisible())
    TreePaintBox->Record(painter);
  else
    TruthTableGrid->Record(painter);
}

// The suffix after the last dot decides, in either case: "a.svg.PNG" is a PNG. PNG saves the ready
// picture, while SVG replays the view's drawing steps.
QString TQuendleForm::SavePictureTo(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QStringLiteral("png")) {
    if (!VisibleViewPicture().save(path, "PNG"))
      return QStringLiteral("Не удалось записать файл %1.").arg(path);
    return {};
  }
  if (suffix != QStringLiteral("svg"))
    return QStringLiteral("Рисунок сохраняется в PNG или SVG: имя файла должно кончаться на .png "
                          "или .svg.");
  const QSize size = VisibleViewSize();
  QSvgGenerator generator;
  generator.setFileName(path);
  generator.setSize(size);
  // The view box equals the size in pixels, so one pixel of the view is one SVG unit; the clip set
  // below has the same extent.
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(96);
  generator.setTitle(ApplicationTitle);
  generator.setDescription(FLastValidText);
  QPainter painter;
  if (!painter.begin(&generator))
    return QStringLiteral("Не удалось записать файл %1.").arg(path);
  painter.setClipRect(QRect(QPoint(0, 0), size));
  RecordVisibleView(painter);
  painter.end();
  return {};
}

void TQuendleForm::SavePicture() {
  const QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить рисунок"), QString(),
                                   QStringLiteral("Рисунок PNG (*.png);;Рисунок SVG (*.svg)"));
  // An empty path means the dialog was cancelled, which is no error.
  if (path.isEmpty())
    return;
  const QString error = SavePictureTo(path);
  if (!error.isEmpty())
    TQuendleApplication::ShowError(error);
}

} // namespace qd
