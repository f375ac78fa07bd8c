#include "ui/qt/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/load.h"
#include "config/writers.h"
#include "ui/qt/grid_model.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/paint_watch.h"

// The icons live in the GUI library's resources, which a static library must register itself.
static void InitResources() { Q_INIT_RESOURCE(tallivar); }

namespace tv {
namespace {

CellMarkKind ToKind(AreasGrid::CellMark m) {
  switch (m) {
    case AreasGrid::CellMark::ReadOnly:
      return CellMarkKind::ReadOnly;
    case AreasGrid::CellMark::Passive:
      return CellMarkKind::Passive;
    case AreasGrid::CellMark::None:
      break;
  }
  return CellMarkKind::None;
}

RowMarkKind ToKind(AreasGrid::RowMark m) {
  switch (m) {
    case AreasGrid::RowMark::Passthru:
      return RowMarkKind::Passthru;
    case AreasGrid::RowMark::Normal:
      return RowMarkKind::Normal;
    case AreasGrid::RowMark::None:
      break;
  }
  return RowMarkKind::None;
}

}  // namespace

MainWindow::MainWindow(Session& s, QWidget* parent) : MainWindow(s, kBeforeTheStore, parent) {
  ShowTheStore();
}

MainWindow::MainWindow(Session& s, BeforeTheStore, QWidget* parent)
    : QMainWindow(parent), s_(s), grids_(s) {
  InitResources();
  setObjectName(QStringLiteral("Form1"));
  resize(591, 444);
  setWindowIcon(QIcon(ApplicationIconName()));

  BuildToolBar();
  BuildPages();
  BuildStatusBar();
  BuildMenus();

  grids_.OnPageChanged = [this](Page p) {
    if (switchingPage_) return;
    switchingPage_ = true;
    pages_->setCurrentIndex(p == Page::Links ? 1 : 0);
    switchingPage_ = false;
  };
  grids_.OnAreasMenuEnabled = [this](bool on) {
    if (areasMenu_) areasMenu_->menuAction()->setEnabled(on);
  };
  grids_.OnHistoryChanged = [this] { RefreshEditMenu(); };
  search_.OnChanged = [this](const std::string& text) {
    label1_->setText(QString::fromStdString(text));
  };
}

void MainWindow::ShowTheStore(bool linkIndexBuilt, bool linksGridLater) {
  ShowCaption();
  if (s_.settings.Maximize) setWindowState(windowState() | Qt::WindowMaximized);
  // The link index, both grids, the change flags cleared and the areas page active.
  grids_.StartupFill(linkIndexBuilt, linksGridLater);
  if (linksGridLater) AfterNextPaint(grid1_->viewport(), [this] { grids_.FillLinksGrid(); });
  RefreshStatusBar();
  grid1_->setFocus();
  // The start-up reads the notes next when they are shown.
  notesRead_ = s_.settings.ShowNote;
}

void MainWindow::ShowCaption() {
  setWindowTitle(QString::fromStdString(WindowCaption(s_)));
  appTitle_ = QString::fromStdString(ApplicationTitle(s_));
  if (qApp) qApp->setProperty("applicationTitle", appTitle_);
}

MainWindow::~MainWindow() {
  grids_.OnPageChanged = nullptr;
  grids_.OnAreasMenuEnabled = nullptr;
  grids_.OnHistoryChanged = nullptr;
  // The views and models read grids_, a member that goes before the QObject children would.
  delete pages_;
  delete model1_;
  delete model2_;
}

void MainWindow::BuildPages() {
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  model1_ = new GridModel(grids_.StringGrid1, this);
  model2_ = new GridModel(grids_.StringGrid2, this);

  auto* areasPage = new QWidget(pages_);
  areasPage->setObjectName(QStringLiteral("AreasPage"));
  grid1_ = new GridView(model1_, areasPage);
  grid1_->setObjectName(QStringLiteral("StringGrid1"));
  grid1_->verticalHeader()->setSectionsMovable(true);
  auto* l1 = new QVBoxLayout(areasPage);
  l1->setContentsMargins(0, 0, 0, 0);
  l1->addWidget(grid1_);

  auto* linksPage = new QWidget(pages_);
  linksPage->setObjectName(QStringLiteral("LinksPage"));
  grid2_ = new GridView(model2_, linksPage);
  grid2_->setObjectName(QStringLiteral("StringGrid2"));
  auto* l2 = new QVBoxLayout(linksPage);
  l2->setContentsMargins(0, 0, 0, 0);
  l2->addWidget(grid2_);

  pages_->addTab(areasPage, QStringLiteral("       Areas       "));
  pages_->addTab(linksPage, QStringLiteral("         Links         "));
  setCentralWidget(pages_);

  AreasGrid& g1 = grids_.StringGrid1;
  LinksGrid& g2 = grids_.StringGrid2;
  grid1_->cellMark = [&g1](int row, int col) { return ToKind(g1.CellMarkAt(row, col)); };
  grid1_->rowMark = [&g1](int row) { return ToKind(g1.RowMarkAt(row)); };
  grid2_->cellMark = [&g2](int row, int col) {
    return g2.IsReadOnlyCell(row, col) ? CellMarkKind::ReadOnly : CellMarkKind::None;
  };

  // The grid is refilled after the drag has finished.
  connect(
      grid1_, &GridView::rowMoved, this,
      [this](int from, int to) { grids_.StringGrid1RowMoved(from, to); }, Qt::QueuedConnection);
  connect(grid1_, &GridView::currentCellChanged, this, &MainWindow::RefreshStatusBar);
  connect(grid2_, &GridView::currentCellChanged, this, &MainWindow::RefreshStatusBar);
  // A rewritten cell is drawn again, and every drawing refreshes the status bar.
  for (GridView* view : {grid1_, grid2_})
    connect(view->gridModel(), &QAbstractItemModel::dataChanged, this,
            &MainWindow::RefreshStatusBar);
  connect(pages_, &QTabWidget::currentChanged, this, &MainWindow::OnTabChanged);
  for (GridView* view : {grid1_, grid2_}) ConnectGridInput(view);
}

void MainWindow::OnTabChanged(int index) {
  // The keys go to the grid shown.
  (index == 1 ? grid2_ : grid1_)->setFocus();
  if (switchingPage_) return;
  switchingPage_ = true;
  grids_.SetActivePage(index == 1 ? Page::Links : Page::Areas);
  switchingPage_ = false;
  RefreshStatusBar();
}

void MainWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar1"));
  bar->setSizeGripEnabled(true);
  const int widths[4] = {230, 40, 20, 500};
  for (int i = 0; i < 4; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFixedWidth(widths[i]);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (i == 2) panel->setAlignment(Qt::AlignCenter);
    bar->addWidget(panel);
    panels_[static_cast<size_t>(i)] = panel;
  }
}

void MainWindow::RefreshStatusBar() {
  const std::array<std::string, 4> texts = grids_.StatusPanels();
  for (size_t i = 0; i < 4; ++i) panels_[i]->setText(QString::fromStdString(texts[i]));
}

std::array<QString, 4> MainWindow::statusTexts() const {
  std::array<QString, 4> out;
  for (size_t i = 0; i < 4; ++i) out[i] = panels_[i]->text();
  return out;
}

bool MainWindow::FormCloseQuery() { return SaveLastChanges(); }

bool MainWindow::SaveLastChanges() {
  if (!s_.store.SquishChanged && !s_.store.SqaChanged) return true;
  switch (s_.platform.Confirm("Save last changes in config?", true)) {
    case Answer::Cancel:
      return false;
    case Answer::No:
      return true;
    case Answer::Yes:
      break;
  }
  // A save that failed or was cancelled stops the caller (the window stays open), so that
  // nothing is lost; so do a reload, which shows the files as they now are, and a merge, which
  // shows them with the window's changes made again, unsaved.
  return Save(ops::SaveWhat::Both) == SaveOutcome::Saved;
}

Status MainWindow::ReloadFiles(const std::function<void()>& onRead) {
  Messages said;
  const Status read = ops::Reload(s_, grids_.history, said);
  Speak(s_, said);
  if (!read.ok()) return read;
  // The password list and the notes complete the store before anything is made on it or shown.
  ReadSideFiles(s_, said);
  Speak(s_, said);
  if (onRead) onRead();
  ShowCaption();
  s_.platform.SetTitle(ApplicationTitle(s_));
  grids_.StartupFill();
  RefreshStatusBar();
  return Status::Ok();
}

void MainWindow::FormClose() {
  if (closed_) return;
  closed_ = true;
  emit shutDown();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!closed_ && !FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

}  // namespace tv
