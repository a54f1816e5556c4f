// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Getting work out of the window: the table and the formula as text on the
// clipboard, compared exactly.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <cstdlib>
#include <map>
#include <random>

#include "FormFixture.h"
#include "parser/QdParser.h"
#include "ui/QdControls.h"
#include "ui/QdWords.h"
#include "views/QdPicture.h"

namespace qd {

namespace {

// A cleared clipboard may have no data at all.
QString ClipboardText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data ? data->text() : QString();
}
QString ClipboardHtml() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data ? data->html() : QString();
}

// Elements by name in a well-formed SVG file; empty when it is not well formed.
std::map<QString, int> SvgElements(const QString& path, QStringList* texts = nullptr) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  std::map<QString, int> count;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    ++count[xml.name().toString()];
    if (texts && xml.name() == QStringLiteral("text"))
      texts->append(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
  }
  return xml.hasError() ? std::map<QString, int>{} : count;
}

QAction* ActionNamed(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions())
    if (action->text() == text)
      return action;
  return nullptr;
}

} // namespace

using ExportTest = FormTest;

// The file name Ctrl+S proposes in its dialog, which is then closed; empty
// when no dialog opens.
QString ProposedPictureName(TMainWindow& form) {
  QString name;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
      dialog->reject();
    }
  });
  poll.start();
  form.activateWindow(); // shortcuts reach an active window only
  if (!QTest::qWaitForWindowActive(&form, 20000))
    return QStringLiteral("(the window did not become active)");
  form.Editor().setFocus();
  QTest::keyClick(&form.Editor(), Qt::Key_S, Qt::ControlModifier);
  return name;
}

// The save dialog starts from a name for the view shown; the manual's tab has
// no picture to save.
TEST_F(ExportTest, SaveProposesTheViewsNameAndTheManualHasNone) {
  const std::pair<TTab, QString> cases[] = {
      {TTab::Diagram, QStringLiteral("диаграмма.png")},
      {TTab::Tree, QStringLiteral("дерево.png")},
      {TTab::Table, QStringLiteral("таблица.png")},
  };
  for (const auto& [tab, expected] : cases) {
    Form->SelectTab(tab);
    EXPECT_TRUE(Form->Actions().SavePicture->isEnabled()) << expected.toStdString();
    EXPECT_EQ(ProposedPictureName(*Form), expected);
  }
  Form->SelectTab(TTab::Help);
  EXPECT_FALSE(Form->Actions().SavePicture->isEnabled());
  EXPECT_EQ(ProposedPictureName(*Form), QString());
}

TEST_F(ExportTest, CtrlCOnTheTableTabCopiesTextAndHtml) {
  Form->SetEditorText(QStringLiteral("a and b"));
  Form->SelectTab(TTab::Table);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(&Form->Table(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ClipboardText(), QStringLiteral("a\tb\tРезультат\n"
                                            "ложь\tложь\tложь\n"
                                            "ложь\tистина\tложь\n"
                                            "истина\tложь\tложь\n"
                                            "истина\tистина\tистина\n"));
  EXPECT_EQ(ClipboardHtml(),
            QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n<table>\n"
                           "<tr><th>a</th><th>b</th><th>Результат</th></tr>\n"
                           "<tr><td>ложь</td><td>ложь</td><td>ложь</td></tr>\n"
                           "<tr><td>ложь</td><td>истина</td><td>ложь</td></tr>\n"
                           "<tr><td>истина</td><td>ложь</td><td>ложь</td></tr>\n"
                           "<tr><td>истина</td><td>истина</td><td>истина</td></tr>\n"
                           "</table>\n</body></html>\n"));

  // With a row selected only that row follows the header.
  Form->Document().SelectRow(2);
  QTest::keyClick(&Form->Table(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ClipboardText(), QStringLiteral("a\tb\tРезультат\nистина\tложь\tложь\n"));
}

// A click, then Shift+Down twice: three rows, the first where the click was.
TEST_F(ExportTest, ShiftDownRangeCopiesExactlyThoseRows) {
  Form->SetEditorText(QStringLiteral("a & b | c"));
  Form->SelectTab(TTab::Table);
  TDrawGrid* grid = &Form->Table();
  const TRect cell = grid->CellRect(0, 3); // row number 2
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ClipboardText(), QStringLiteral("a\tb\tc\tРезультат\n"
                                            "ложь\tистина\tложь\tложь\n"
                                            "ложь\tистина\tистина\tистина\n"
                                            "истина\tложь\tложь\tложь\n"));
  EXPECT_EQ(ClipboardHtml(),
            QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n<table>\n"
                           "<tr><th>a</th><th>b</th><th>c</th><th>Результат</th></tr>\n"
                           "<tr><td>ложь</td><td>истина</td><td>ложь</td><td>ложь</td></tr>\n"
                           "<tr><td>ложь</td><td>истина</td><td>истина</td><td>истина</td></tr>\n"
                           "<tr><td>истина</td><td>ложь</td><td>ложь</td><td>ложь</td></tr>\n"
                           "</table>\n</body></html>\n"));
  // The menu's formats take the same rows; Shift+Up shrinks the range from
  // its far end.
  QTest::keyClick(grid, Qt::Key_Up, Qt::ShiftModifier);
  ActionNamed(Form->Actions().CopyTableAs, QStringLiteral("CSV"))->trigger();
  EXPECT_EQ(ClipboardText(), QStringLiteral("a,b,c,Результат\nложь,истина,ложь,ложь\n"
                                            "ложь,истина,истина,истина\n"));
  // Upwards from the anchor, the rows still come in table order.
  QTest::keyClick(grid, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_Up, Qt::ShiftModifier);
  Form->Actions().CopyTable->trigger();
  EXPECT_EQ(ClipboardText(), QStringLiteral("a\tb\tc\tРезультат\n"
                                            "ложь\tложь\tистина\tистина\n"
                                            "ложь\tистина\tложь\tложь\n"));
}

TEST_F(ExportTest, RangePastTheLimitIsRefusedAndAPlainClickCopiesOneRow) {
  // 20 variables: Shift+End from the first row selects all 2^20 rows.
  QString text;
  for (int i = 0; i < 20; ++i)
    text += (i ? QStringLiteral(" & v") : QStringLiteral("v")) + QChar('a' + i);
  Form->SetEditorText(text);
  Form->SelectTab(TTab::Table);
  TDrawGrid* grid = &Form->Table();
  const TRect first = grid->CellRect(0, 1);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(first.Left + 5, first.Top + 5));
  QTest::keyClick(grid, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(Form->Document().SelectedRowCount(), 1 << 20);
  QGuiApplication::clipboard()->clear();
  QString said;
  QTimer::singleShot(0, [&said] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      said = box->text();
      box->accept();
    }
  });
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(said.startsWith(QStringLiteral("Выделено строк: 1048576. Для буфера обмена это "
                                             "слишком много.")))
      << said.toStdString();
  EXPECT_EQ(ClipboardText(), QString());
  // A plain click leaves one row: the last one, in view after End.
  const TRect last = grid->CellRect(0, grid->RowCount() - 1);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(last.Left + 5, last.Top + 5));
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ClipboardText().count(QLatin1Char('\n')), 2);
  EXPECT_TRUE(ClipboardText().endsWith(QStringLiteral("истина\tистина\n")));
}

TEST_F(ExportTest, CtrlCInTheEditorStillCopiesItsSelection) {
  Form->SetEditorText(QStringLiteral("a or b"));
  Form->SelectTab(TTab::Table);
  Form->Editor().setFocus();
  Form->Editor().selectAll();
  QTest::keyClick(&Form->Editor(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ClipboardText(), QStringLiteral("a or b"));
}

TEST_F(ExportTest, CopyTableAsEachFormat) {
  Form->SetEditorText(QStringLiteral("not x"));
  const struct {
    const char* Caption;
    const char* Expected;
  } cases[] = {
      {"TSV", "x\tРезультат\nложь\tистина\nистина\tложь\n"},
      {"CSV", "x,Результат\nложь,истина\nистина,ложь\n"},
      {"Markdown", "| x | Результат |\n| --- | --- |\n| ложь | истина |\n| истина | ложь |\n"},
      {"LaTeX (tabular)", "\\begin{tabular}{c|c}\nx & Результат \\\\\n\\hline\nложь & истина "
                          "\\\\\nистина & ложь \\\\\n\\end{tabular}\n"},
  };
  for (const auto& c : cases) {
    QAction* action = ActionNamed(Form->Actions().CopyTableAs, QString::fromUtf8(c.Caption));
    ASSERT_NE(action, nullptr) << c.Caption;
    action->trigger();
    EXPECT_EQ(ClipboardText(), QString::fromUtf8(c.Expected)) << c.Caption;
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasHtml()) << c.Caption;
  }
}

TEST_F(ExportTest, CopyFormulaAsRichAndPlainText) {
  Form->SetEditorText(QStringLiteral("a & <b>"));
  Form->Actions().CopyFormula->trigger();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  EXPECT_EQ(data->text(), QStringLiteral("a & <b>"));
  // The scanner's echo goes out as RTF under both names word processors look for.
  const QByteArray echo = QByteArray::fromStdString(ParseExpression("a & <b>").Echo);
  ASSERT_TRUE(echo.startsWith("{\\rtf"));
  EXPECT_EQ(data->data(QStringLiteral("text/rtf")), echo);
  EXPECT_EQ(data->data(QStringLiteral("application/rtf")), echo);
  // The HTML carries the editor's colours, the text escaped.
  EXPECT_EQ(data->html(),
            QStringLiteral("<span style=\"font-family: 'Liberation Mono', monospace\">"
                           "<span style=\"color: #9650e4;\">a</span> "
                           "<span style=\"font-weight: bold;\">&amp;</span> "
                           "<span style=\"font-weight: bold;\">&lt;</span>"
                           "<span style=\"color: #9650e4;\">b</span>"
                           "<span style=\"font-weight: bold;\">&gt;</span></span>"));
}

TEST_F(ExportTest, LargeTableAsksAndCopiesOffTheGuiThread) {
  // 17 variables: 131072 rows, past the question's threshold.
  Form->SetEditorText(QStringLiteral("a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p&q"));
  Form->SelectTab(TTab::Table);
  QGuiApplication::clipboard()->clear();
  QString asked;
  QTimer::singleShot(0, [&asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    asked = box->text();
    box->button(QMessageBox::Yes)->click();
  });
  QTest::keyClick(&Form->Table(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(asked, QStringLiteral("В таблице 131072 строки. Скопировать её целиком?"));
  ASSERT_TRUE(QTest::qWaitFor([] { return !ClipboardText().isEmpty(); }, 30000));
  const QString text = ClipboardText();
  EXPECT_EQ(text.count(QLatin1Char('\n')), (1 << 17) + 1);
  EXPECT_TRUE(text.endsWith(QStringLiteral("истина\tистина\tистина\n")));
  EXPECT_EQ(ClipboardHtml().count(QStringLiteral("<tr>")), (1 << 17) + 1);
}

// Past the limit the whole table is refused; the command offered instead
// takes the formula as one shell word, with nothing in it expanded.
TEST_F(ExportTest, WholeTablePastTheLimitOffersAQuotedCommand) {
  QString text = QStringLiteral("!va");
  for (int i = 1; i < 20; ++i)
    text += QStringLiteral(" & v") + QChar('a' + i);
  Form->SetEditorText(text);
  Form->SelectTab(TTab::Table);
  ASSERT_EQ(Form->Document().SelectedRowCount(), 0);
  QString said;
  QTimer::singleShot(0, [&said] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      said = box->text();
      box->accept();
    }
  });
  Form->Actions().CopyTable->trigger();
  EXPECT_EQ(said, QStringLiteral("В таблице 1048576 строк: для буфера обмена это слишком много. "
                                 "Выделите строку или запишите таблицу в файл из командной "
                                 "строки:\nquendle --table --format tsv '") +
                      text + QStringLiteral("' > таблица.tsv"));
}

TEST(Words, CountsTakeTheirRussianFormsAndShellWordsQuoteEverything) {
  const struct {
    std::uint64_t Count;
    const char* Expected;
  } counts[] = {{1, "1 строка"},           {2, "2 строки"},          {5, "5 строк"},
                {11, "11 строк"},          {12, "12 строк"},         {21, "21 строка"},
                {22, "22 строки"},         {111, "111 строк"},       {131072, "131072 строки"},
                {262144, "262144 строки"}, {524288, "524288 строк"}, {0, "0 строк"}};
  for (const auto& c : counts)
    EXPECT_EQ(CountOf(c.Count, "строка", "строки", "строк"), QString::fromUtf8(c.Expected));
  EXPECT_EQ(ShellWord(QStringLiteral("a & !b")), QStringLiteral("'a & !b'"));
  EXPECT_EQ(ShellWord(QStringLiteral("it's $x")), QStringLiteral("'it'\\''s $x'"));
}

// Each view saved as SVG parses back, draws its shapes as vector elements,
// and renders where the window draws.
TEST_F(ExportTest, SvgPicturesOfTheViews) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Form->SetEditorText(QStringLiteral("(a -> b) and not c"));
  Form->Diagram().Compose(true);

  const QString diagram = dir.filePath(QStringLiteral("diagram.svg"));
  ASSERT_EQ(Form->SavePictureTo(diagram), QString());
  QStringList texts;
  auto elements = SvgElements(diagram, &texts);
  ASSERT_FALSE(elements.empty()) << "not well formed";
  EXPECT_EQ(elements[QStringLiteral("circle")], 3); // one outline per variable
  EXPECT_EQ(elements[QStringLiteral("image")], 1);  // the truth region
  EXPECT_TRUE(texts.contains(QStringLiteral("a")) && texts.contains(QStringLiteral("c")));
  QSvgRenderer renderer(diagram);
  ASSERT_TRUE(renderer.isValid());
  const QImage raster = Form->VisibleViewPicture();
  EXPECT_EQ(renderer.viewBox().size(), raster.size());
  // Rendered back at the window's size, each outline passes where the window
  // draws it (the renderer smooths edges, so colours come near, not equal).
  QImage rendered(raster.size(), QImage::Format_RGB32);
  rendered.fill(Qt::white);
  QPainter painter(&rendered);
  renderer.render(&painter);
  painter.end();
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           24;
  };
  for (const TCircle& c : Form->Document().Circles)
    for (const QPoint p : {QPoint(c.X, c.Y - c.Radius), QPoint(c.X - c.Radius, c.Y)}) {
      EXPECT_TRUE(near(At(rendered, p.x(), p.y()), At(raster, p.x(), p.y())))
          << p.x() << ", " << p.y();
      EXPECT_NE(At(raster, p.x(), p.y()), QColor(Qt::white));
    }
  // Inside the region the embedded picture gives the window's own pixels.
  const TCircle& first = Form->Document().Circles[0];
  EXPECT_EQ(At(rendered, first.X, first.Y), At(raster, first.X, first.Y));

  Form->SelectTab(TTab::Tree);
  const QString tree = dir.filePath(QStringLiteral("tree.svg"));
  ASSERT_EQ(Form->SavePictureTo(tree), QString());
  texts.clear();
  elements = SvgElements(tree, &texts);
  // and, ->, a, b, not, c: a badge each, and the edges between them.
  EXPECT_EQ(elements[QStringLiteral("circle")] + elements[QStringLiteral("ellipse")], 6);
  EXPECT_TRUE(texts.contains(QStringLiteral("NOT")));
  EXPECT_GE(elements[QStringLiteral("polyline")], 5);

  Form->SelectTab(TTab::Table);
  const QString table = dir.filePath(QStringLiteral("table.svg"));
  ASSERT_EQ(Form->SavePictureTo(table), QString());
  texts.clear();
  elements = SvgElements(table, &texts);
  EXPECT_TRUE(texts.contains(QStringLiteral("Результат")));
  EXPECT_EQ(texts.count(QStringLiteral("истина")) + texts.count(QStringLiteral("ложь")), 4 * 8);
  EXPECT_GT(elements[QStringLiteral("rect")], 4 * 9); // cells and grid lines
  EXPECT_TRUE(QSvgRenderer(table).isValid());
}

// The SVG's description read back; empty when the file is not well formed.
QString SvgDescription(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  QXmlStreamReader xml(&file);
  QString description;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("desc"))
      description = xml.readElementText();
  return xml.hasError() ? QString() : description;
}

// Any formula, and any text as the description, gives a well-formed file:
// a formula's & once made one that XML readers refuse.
TEST_F(ExportTest, SvgOfAnyFormulaIsWellFormedXml) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::mt19937 random(17);
  static const char* const Operators[] = {" & ", " | ", " xor ", " -> ", " equ ", " and "};
  for (int round = 0; round < 12; ++round) {
    QString text = QStringLiteral("a");
    for (int k = 0; k < 1 + round % 5; ++k)
      text = QStringLiteral("(%1%2%3)")
                 .arg(text, QString::fromLatin1(Operators[random() % 6]),
                      QString(QChar('a' + static_cast<char>(random() % 5))));
    SCOPED_TRACE(text.toStdString());
    Form->SetEditorText(text);
    for (TTab tab : {TTab::Diagram, TTab::Tree, TTab::Table}) {
      Form->SelectTab(tab);
      const QString path = dir.filePath(QStringLiteral("view.svg"));
      ASSERT_EQ(Form->SavePictureTo(path), QString());
      EXPECT_FALSE(SvgElements(path).empty()) << "not well formed";
      EXPECT_EQ(SvgDescription(path), text);
    }
  }
  // Markup, quotes, Cyrillic and a character outside the plane are kept; a
  // control character, which XML cannot hold, is left out.
  const QString odd = QStringLiteral("a & <b> \"c\" 'd' — не \U0001D54F\x01 end");
  const QString path = dir.filePath(QStringLiteral("odd.svg"));
  ASSERT_EQ(SaveView(path, Form->Document(), TViewKind::Tree, {}, Form->font(), odd), QString());
  EXPECT_EQ(SvgDescription(path), QStringLiteral("a & <b> \"c\" 'd' — не \U0001D54F end"));
}

TEST_F(ExportTest, PngPictureAndUnknownExtension) {
  QTemporaryDir dir;
  Form->SetEditorText(QStringLiteral("a or b"));
  const QString png = dir.filePath(QStringLiteral("diagram.png"));
  ASSERT_EQ(Form->SavePictureTo(png), QString());
  const QImage saved(png);
  EXPECT_EQ(saved.size(), Form->Diagram().size());
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), Form->VisibleViewPicture());
  EXPECT_NE(Form->SavePictureTo(dir.filePath(QStringLiteral("diagram.gif"))), QString());
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("diagram.gif"))));
}

} // namespace qd
