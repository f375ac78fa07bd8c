// The grids of the main window after start-up on the example configuration: the texts the
// models give the views, the marks the views paint, row moving and the lazy links page.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBackingStore>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTabWidget>

#include "ui/qt/grid_model.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/window_test_env.h"

namespace {

using tvtest::WindowEnv;

QString Text(const QAbstractItemModel* m, int gridRow, int gridCol) {
  if (gridRow == 0 && gridCol == 0) return {};
  if (gridRow == 0) return m->headerData(gridCol - 1, Qt::Horizontal).toString();
  if (gridCol == 0) return m->headerData(gridRow - 1, Qt::Vertical).toString();
  return m->data(m->index(gridRow - 1, gridCol - 1)).toString();
}

QStringList Row(const QAbstractItemModel* m, int gridRow, int from, int to) {
  QStringList out;
  for (int c = from; c <= to; ++c) out << Text(m, gridRow, c);
  return out;
}

struct FormCase {
  int addressLengthS;
  QStringList general;  // link slots 1..5 of SU.GENERAL (links, then the passive link)
  QStringList sysop;    // link slots 1..5 of R50.SYSOP
};

TEST(WindowGrids, StartupFillsAreasGridInEachScreenForm) {
  const std::vector<FormCase> cases = {
      {1,
       {"2:463/5.0", "2:5020/10.0", "2:5020/20.1", "2:5020/99.0", ""},
       {"2:5020/10.0", "2:5020/10.3", "2:5020/77.0", "2:5020/30.0", ""}},
      {2,
       {"463/5.0", "5020/10.0", "5020/20.1", "5020/99.0", ""},
       {"5020/10.0", "5020/10.3", "5020/77.0", "5020/30.0", ""}},
      {3, {"463/5.0", "5020/10.0", "20.1", "99.0", ""}, {"10.0", "10.3", "77.0", "30.0", ""}},
      {4, {"463/5.0", "5020/10.0", "20.1", "99.0", ""}, {"10.0", ".3", "77.0", "30.0", ""}},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.addressLengthS);
    WindowEnv env(c.addressLengthS);
    ASSERT_TRUE(env.started.runWindow);
    tv::MainWindow& w = env.Open();
    const QAbstractItemModel* m = w.areasView()->model();
    const tv::GridState& g = w.grids().StringGrid1;
    // 3 areas + header + empty row; MaxLinks 3 + MaxPassive 1 + 5 columns.
    ASSERT_EQ(g.RowCount(), 5);
    ASSERT_EQ(g.ColCount(), 9);
    EXPECT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->columnCount(), 8);
    EXPECT_EQ(g.Cell(0, 0), "Sq");
    EXPECT_EQ(Row(m, 0, 1, 8), QStringList({"Area", "Link 1", "Link 2", "Link 3", "Link 4",
                                            "Link 5", "Description", "Group"}));
    EXPECT_EQ(Row(m, 1, 0, 1), QStringList({"1", "SU.GENERAL"}));
    EXPECT_EQ(Row(m, 1, 2, 6), c.general);
    EXPECT_EQ(Row(m, 2, 2, 6), c.sysop);
    EXPECT_EQ(Row(m, 1, 7, 8),
              QStringList({QString::fromStdString(tvtest::kGeneralDescUtf8), "A"}));
    EXPECT_EQ(Row(m, 2, 7, 8), QStringList({"Sysop talk", "B"}));
    EXPECT_EQ(Row(m, 3, 1, 8), QStringList({"LOCAL.TEST", "", "", "", "", "", "Test area", "A"}));
    EXPECT_EQ(Row(m, 4, 0, 8), QStringList({"4", "", "", "", "", "", "", "", ""}));
  }
}

TEST(WindowGrids, StartupFillsLinksGridAndClearsFlags) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  const QAbstractItemModel* m = w.linksView()->model();
  // Three links from Node lines and two known only from squish.cfg, in key order.
  ASSERT_EQ(w.grids().StringGrid2.RowCount(), 7);
  ASSERT_EQ(w.grids().StringGrid2.ColCount(), 5);
  EXPECT_EQ(Row(m, 0, 1, 4), QStringList({"Link", "Area 1", "Area 2", "Area 3"}));
  EXPECT_EQ(Row(m, 1, 0, 4), QStringList({"1", "2:463/5.0", "SU.GENERAL", "", ""}));
  EXPECT_EQ(Row(m, 2, 1, 4), QStringList({"2:5020/10.0", "SU.GENERAL", "R50.SYSOP", ""}));
  EXPECT_EQ(Row(m, 3, 1, 3), QStringList({"2:5020/10.3", "R50.SYSOP", ""}));
  EXPECT_EQ(Row(m, 4, 1, 3), QStringList({"2:5020/20.1", "SU.GENERAL", ""}));
  EXPECT_EQ(Row(m, 5, 1, 3), QStringList({"2:5020/77.0", "R50.SYSOP", ""}));
  EXPECT_EQ(Row(m, 6, 0, 4), QStringList({"6", "", "", "", ""}));
  EXPECT_TRUE(w.grids().StringGrid2.IsReadOnlyCell(2, 2));
  EXPECT_FALSE(w.grids().StringGrid2.IsReadOnlyCell(2, 3));
  EXPECT_FALSE(env.session.store.SquishChanged || env.session.store.SqaChanged ||
               env.session.store.View.LinksStale);
  EXPECT_EQ(w.findChild<QTabWidget*>("PageControl1")->currentIndex(), 0);
}

TEST(WindowGrids, ModelsPassTheModelTester) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  for (tv::GridView* v : {w.areasView(), w.linksView()}) {
    QAbstractItemModelTester tester(v->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    w.Repaint1Click();  // a refill under the tester's eyes
  }
}

// The colour at (x, y) of the view as painted.
QColor Pixel(const QImage& img, QPoint p) { return img.pixelColor(p); }

// `w` as the window shows it: painted now into the window's backing store, and copied out of it.
QImage Painted(QWidget* w) {
  w->repaint();
  QWidget* window = w->window();
  const auto* store = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
  if (store == nullptr) return {};
  const qreal dpr = store->devicePixelRatio();
  const QRect at(w->mapTo(window, QPoint(0, 0)) * dpr, w->size() * dpr);
  return store->copy(at);
}

// The pixels in which two paintings of the same size differ.
int Differing(const QImage& a, const QImage& b) {
  int differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
  return differ;
}

// The areas grid as painted: the marks in their cells and number cells, over the cells as the
// view draws them (their texts, the selection, the lines between them).
TEST(WindowGrids, MarksArePaintedInTheirCells) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  w.resize(1200, 400);
  w.show();
  tv::GridView* v = w.areasView();
  const QAbstractItemModel* m = v->model();
  QCoreApplication::processEvents();
  const QImage img = v->grab().toImage();
  ASSERT_EQ(v->rowMark(2), tv::RowMarkKind::Passthru);

  auto cellRect = [&](int gridRow, int gridCol) {
    QRect r = v->visualRect(v->model()->index(gridRow - 1, gridCol - 1));
    r.translate(v->viewport()->mapTo(v, QPoint(0, 0)));
    return r;
  };
  auto numberRect = [&](int gridRow) {
    QHeaderView* h = v->verticalHeader();
    return QRect(h->mapTo(v, QPoint(0, h->sectionViewportPosition(gridRow - 1))),
                 QSize(h->width(), h->sectionSize(gridRow - 1)));
  };
  const QColor maroon(128, 0, 0), green(0, 128, 0), grey(128, 128, 128), blue(0, 0, 255);
  // The bottom bar: just above the bottom edge, in the middle of the cell.
  auto bar = [&](QRect r) { return Pixel(img, QPoint(r.center().x(), r.bottom())); };
  auto rightEdge = [&](QRect r) { return Pixel(img, QPoint(r.right() - 2, r.center().y())); };

  EXPECT_EQ(bar(cellRect(1, 3)), maroon);  // SU.GENERAL 2:5020/10.0 is read-only
  EXPECT_EQ(bar(cellRect(1, 5)), green);   // its passive link
  EXPECT_EQ(bar(cellRect(2, 5)), green);   // R50.SYSOP's -y link
  for (QRect plain : {cellRect(1, 2), cellRect(1, 4), cellRect(2, 2), cellRect(3, 2)}) {
    EXPECT_NE(bar(plain), maroon);
    EXPECT_NE(bar(plain), green);
  }
  // The read-only cell's bar is 2 pixels high, and 3 over the selection, drawn under it.
  const QRect readOnly = cellRect(1, 3);
  const QPoint third(readOnly.center().x(), readOnly.bottom() - 2);
  EXPECT_NE(Pixel(img, third), maroon);
  v->selectionModel()->select(QItemSelection(m->index(0, 1), m->index(0, 2)),
                              QItemSelectionModel::ClearAndSelect);
  QCoreApplication::processEvents();
  const QImage selected = v->grab().toImage();
  EXPECT_EQ(Pixel(selected, third), maroon);
  EXPECT_EQ(Pixel(selected, QPoint(third.x(), readOnly.bottom())), maroon);
  const QColor highlight = v->palette().color(
      v->isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
  EXPECT_EQ(Pixel(selected, readOnly.topLeft() + QPoint(1, 1)), highlight);
  EXPECT_NE(Pixel(selected, cellRect(1, 4).topLeft() + QPoint(1, 1)), highlight);

  // The texts are drawn: the Cyrillic description's cell holds more than its background.
  const QRect desc = cellRect(1, m->columnCount() - 1);
  const QColor background = Pixel(img, desc.topLeft() + QPoint(1, 1));
  int inked = 0;
  for (int y = desc.top(); y <= desc.bottom(); ++y)
    for (int x = desc.left(); x <= desc.right(); ++x) inked += Pixel(img, QPoint(x, y)) != background;
  EXPECT_GT(inked, 50);
  // The lines between the cells, right of each cell and below it, in the style's colour.
  QStyleOptionViewItem option;
  option.initFrom(v);
  const QColor line = QColor::fromRgba(
      static_cast<QRgb>(v->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, v)));
  ASSERT_NE(line, background);
  const QRect plain = cellRect(3, 2);
  EXPECT_EQ(Pixel(img, QPoint(plain.right() + 1, plain.center().y())), line);
  EXPECT_EQ(Pixel(img, QPoint(plain.center().x(), plain.bottom() + 1)), line);
  EXPECT_EQ(rightEdge(numberRect(1)), blue);  // normal area
  EXPECT_EQ(rightEdge(numberRect(2)), grey);  // passthru area
  EXPECT_EQ(rightEdge(numberRect(3)), blue);
  EXPECT_NE(rightEdge(numberRect(4)), blue);  // the empty last row has no mark
  EXPECT_NE(rightEdge(numberRect(4)), grey);
  // The passthru bar is 7 pixels wide, the normal one 12.
  EXPECT_NE(Pixel(img, QPoint(numberRect(2).right() - 9, numberRect(2).center().y())), grey);
  EXPECT_EQ(Pixel(img, QPoint(numberRect(1).right() - 9, numberRect(1).center().y())), blue);
}

// The style's own drawing of every cell (the base delegate's) with the marks over it: the look
// the grids' delegate keeps while drawing the texts itself.
class StyleDrawnCells : public QStyledItemDelegate {
 public:
  explicit StyleDrawnCells(tv::GridView* v) : QStyledItemDelegate(v), v_(v) {}
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    QStyledItemDelegate::paint(p, o, i);
    tv::PaintCellMark(p, o.rect, v_->cellMark(i.row() + 1, i.column() + 1),
                      o.state & QStyle::State_Selected);
  }

 private:
  tv::GridView* v_;
};

// Our texts where the style puts them, in its colours: a selected block holding the read-only
// cell and the current cell (its focus frame, drawn by the style), tags cut by a column narrower
// than they are, an inactive window, and a font changed after the texts were laid out.
TEST(WindowGrids, CellsLookAsTheStyleDrawsThem) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  w.resize(1200, 400);
  w.show();
  QApplication::setActiveWindow(&w);
  tv::GridView* v = w.areasView();
  v->setFocus();
  const QAbstractItemModel* m = v->model();
  v->selectionModel()->select(QItemSelection(m->index(0, 1), m->index(1, 3)),
                              QItemSelectionModel::ClearAndSelect);
  v->selectionModel()->setCurrentIndex(m->index(1, 2), QItemSelectionModel::NoUpdate);
  v->horizontalHeader()->resizeSection(0, 40);
  QCoreApplication::processEvents();
  ASSERT_TRUE(v->hasFocus());
  QAbstractItemDelegate* ours = v->itemDelegate();
  auto* styles = new StyleDrawnCells(v);
  QFont larger = v->font();
  larger.setPointSizeF(larger.pointSizeF() * 1.5);
  for (const QFont& font : {v->font(), larger}) {
    for (const bool active : {true, false}) {
      SCOPED_TRACE(font.toString().toStdString() + (active ? " active" : " inactive"));
      v->setFont(font);
      QPalette palette = v->palette();
      palette.setCurrentColorGroup(active ? QPalette::Active : QPalette::Inactive);
      if (!active) {
        // A window left inactive: the texts take the inactive group's colours.
        palette.setColor(QPalette::Inactive, QPalette::Text, QColor(60, 90, 120));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(250, 240, 10));
        v->setPalette(palette);
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QCoreApplication::processEvents();
      }
      v->setItemDelegate(ours);
      const QImage drawn = Painted(v->viewport());
      v->setItemDelegate(styles);
      const QImage expected = Painted(v->viewport());
      ASSERT_FALSE(drawn.isNull());
      ASSERT_EQ(drawn.size(), expected.size());
      EXPECT_EQ(Differing(drawn, expected), 0);
      // Text was drawn: the Cyrillic description's cell holds more than its background.
      const QRect desc = v->visualRect(m->index(0, m->columnCount() - 2));
      const QRgb background = drawn.pixel(desc.topLeft() + QPoint(1, 1));
      int inked = 0;
      for (int y = desc.top(); y <= desc.bottom(); ++y)
        for (int x = desc.left(); x <= desc.right(); ++x) inked += drawn.pixel(x, y) != background;
      EXPECT_GT(inked, 50);
      QApplication::setActiveWindow(&w);
    }
  }
  v->setItemDelegate(ours);
}

// Counts the cells whose text the style is given to draw.
class CellTexts : public QProxyStyle {
 public:
  explicit CellTexts(const QString& key) : QProxyStyle(key) {}
  void drawControl(ControlElement e, const QStyleOption* o, QPainter* p,
                   const QWidget* w) const override {
    if (const auto* cell = qstyleoption_cast<const QStyleOptionViewItem*>(o))
      if (e == CE_ItemViewItem && !cell->text.isEmpty()) ++texts;
    QProxyStyle::drawControl(e, o, p, w);
  }
  mutable int texts = 0;
};

// A screen of plain cells is drawn without the style laying out any text: the grids' delegate
// draws them from its own layouts, all but the current cell's, under the focus frame.
TEST(WindowGrids, PlainCellsAreDrawnFromTheirLayouts) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  w.resize(1200, 400);
  w.show();
  tv::GridView* v = w.areasView();
  v->setFocus();
  CellTexts style(QApplication::style()->name());
  v->setStyle(&style);
  QCoreApplication::processEvents();
  style.texts = 0;
  const QImage drawn = Painted(v->viewport());
  EXPECT_LE(style.texts, 1);
  // The texts are there all the same: the tag of the third area is drawn in its cell.
  const QRect tag = v->visualRect(v->model()->index(2, 0));
  const QRgb background = drawn.pixel(tag.topLeft() + QPoint(1, 1));
  int inked = 0;
  for (int y = tag.top(); y <= tag.bottom(); ++y)
    for (int x = tag.left(); x <= tag.right(); ++x) inked += drawn.pixel(x, y) != background;
  EXPECT_GT(inked, 30);
  v->setStyle(nullptr);
}

TEST(WindowGrids, HeaderRowIsAsHighAsTheStylesHeader) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  for (tv::GridView* v : {w.areasView(), w.linksView()}) {
    QHeaderView plain(Qt::Horizontal);
    plain.setModel(v->model());
    plain.setFont(v->horizontalHeader()->font());
    EXPECT_EQ(v->horizontalHeader()->sizeHint().height(), plain.sizeHint().height());
  }
}

TEST(WindowGrids, DraggedRowMovesTheAreaAndSetsTheFlags) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  QHeaderView* h = w.areasView()->verticalHeader();
  h->moveSection(0, 2);  // row 1 dropped on row 3
  QCoreApplication::processEvents();
  const auto& areas = env.session.store.AreaList;
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(areas[0]->Tag, "R50.SYSOP");
  EXPECT_EQ(areas[2]->Tag, "SU.GENERAL");
  EXPECT_NE(env.Log().find("Move area SU.GENERAL from 0 to 2 position"), std::string::npos);
  EXPECT_TRUE(env.session.store.SquishChanged && env.session.store.SqaChanged &&
              env.session.store.View.LinksStale);
  // The refill shows the new order in the header's natural order.
  for (int i = 0; i < h->count(); ++i) EXPECT_EQ(h->logicalIndex(i), i);
  EXPECT_EQ(Text(w.areasView()->model(), 1, 1), "R50.SYSOP");
  EXPECT_EQ(Text(w.areasView()->model(), 3, 1), "SU.GENERAL");
}

TEST(WindowGrids, ShowingTheLinksPageRebuildsItWhenStale) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  auto* pages = w.findChild<QTabWidget*>("PageControl1");
  auto* areasMenu = w.findChild<QMenu*>("Areas1");
  // Unsubscribe 2:463/5 from SU.GENERAL behind the grid's back, as a command would.
  auto& links = env.session.store.Area(0).Links;
  links.erase(links.begin());
  env.session.store.View.LinksStale = true;
  EXPECT_EQ(Text(w.linksView()->model(), 1, 2), "SU.GENERAL");

  pages->setCurrentIndex(1);
  EXPECT_EQ(w.grids().ActivePage(), tv::Page::Links);
  EXPECT_FALSE(env.session.store.View.LinksStale);
  EXPECT_EQ(Text(w.linksView()->model(), 1, 2), "");
  EXPECT_FALSE(areasMenu->menuAction()->isEnabled());
  pages->setCurrentIndex(0);
  EXPECT_TRUE(areasMenu->menuAction()->isEnabled());
}

TEST(WindowGrids, LinksGridLeftForLaterIsFilledOnceTheAreasAreOnTheScreen) {
  for (const bool showLinksFirst : {false, true}) {
    WindowEnv env;
    tv::MainWindow w(env.session, tv::MainWindow::kBeforeTheStore);
    w.ShowTheStore(false, true);
    tv::FinishStartup(env.session);
    EXPECT_EQ(w.linksView()->model()->rowCount(), 0);
    EXPECT_TRUE(env.session.store.View.LinksStale);
    // The Links page shown before the fill fills it then.
    if (showLinksFirst) w.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    w.show();
    for (int i = 0; i < 100 && env.session.store.View.LinksStale; ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(env.session.store.View.LinksStale);
    EXPECT_EQ(Row(w.linksView()->model(), 2, 1, 3),
              QStringList({"2:5020/10.0", "SU.GENERAL", "R50.SYSOP"}));
    EXPECT_FALSE(env.session.store.SquishChanged || env.session.store.SqaChanged);
  }
}

TEST(WindowGrids, RepaintTakesNewDisplaySettingsWithoutTouchingFlags) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  env.session.settings.AddressLengthS = 4;
  EXPECT_EQ(Text(w.areasView()->model(), 2, 3), "2:5020/10.3");  // frozen until the refill
  w.findChild<QAction*>("Repaint1")->trigger();
  EXPECT_EQ(Text(w.areasView()->model(), 2, 3), ".3");
  EXPECT_FALSE(env.session.store.SquishChanged || env.session.store.SqaChanged);
}

TEST(WindowGrids, StatusBarFollowsTheCurrentCell) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  w.grids().StringGrid1.SetCurrent(1, 3);
  auto t = w.statusTexts();
  EXPECT_EQ(t[0], "SU.GENERAL");
  EXPECT_EQ(t[1], "3");
  EXPECT_EQ(t[2], "A");
  EXPECT_EQ(t[3], QString::fromStdString(tvtest::kGeneralDescUtf8));
  // A rewritten cell is drawn again, and the bar shows what it now holds.
  auto& g1 = w.grids().StringGrid1;
  g1.SetCell(1, g1.ColCount() - 1, "Z");
  EXPECT_EQ(w.statusTexts()[2], "Z");
  w.grids().StringGrid1.SetCurrent(4, 1);  // the empty last row
  t = w.statusTexts();
  EXPECT_TRUE(t[0].isEmpty() && t[1].isEmpty() && t[2].isEmpty() && t[3].isEmpty());
  w.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
  w.grids().StringGrid2.SetCurrent(2, 1);
  t = w.statusTexts();
  EXPECT_EQ(t[0], "2:5020/10.0");
  EXPECT_EQ(t[1], "2");
  EXPECT_EQ(t[3], QString::fromUtf8("Иван Петров"));
}

}  // namespace
