// The real program's dialogs, driven as the operator would: the group chooser, the message
// that scrolls, the password box, the progress window, and boxes wide enough for their titles.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/qt/qt_platform.h"
#include "ui/qt/window_test_env.h"

namespace {

// Runs `look` on the modal dialog the platform call opens, once it is shown.
void WhenShown(const std::function<void(QWidget*)>& look) {
  QTimer::singleShot(0, [look] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    look(d);
  });
}

// The width of `title` in the bold face a window manager draws titles in.
int BoldTitleWidth(const QWidget* w, const QString& title) {
  QFont f = w->font();
  f.setBold(true);
  return QFontMetrics(f).horizontalAdvance(title);
}

// A click on a box's tick mark.
void Click(QCheckBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// The grid cell of a box in the chooser's layout.
std::pair<int, int> CellOf(QWidget* dialog, QWidget* box) {
  auto* grid = dialog->findChild<QGridLayout*>("GroupBoxes");
  int row = -1, col = -1, rs = 0, cs = 0;
  grid->getItemPosition(grid->indexOf(box), &row, &col, &rs, &cs);
  return {row, col};
}

TEST(GroupChooser, ThreeStateBoxesInColumnsAndTheButtonPressed) {
  tvtest::App();
  tv::QtPlatform platform;
  tv::GroupDialog d;
  d.caption = "Enter link  2:5020/55.0  group(s)";
  d.offered[0] = d.offered[1] = d.offered[2] = 1;  // A, B, C
  d.preset.boxes[0] = 1;
  d.preset.boxes[1] = 2;
  d.threeState = true;
  d.buttons = {{"Ok", 1}, {"Cancel", 2}};
  bool seen = false;
  WhenShown([&](QWidget* w) {
    seen = true;
    EXPECT_EQ(w->objectName(), "GroupDialog");
    EXPECT_EQ(w->windowTitle(), QString::fromStdString(d.caption));
    EXPECT_GE(w->width(), BoldTitleWidth(w, w->windowTitle()));
    auto* a = w->findChild<QCheckBox*>("GroupBox_A");
    auto* b = w->findChild<QCheckBox*>("GroupBox_B");
    auto* c = w->findChild<QCheckBox*>("GroupBox_C");
    auto* all = w->findChild<QCheckBox*>("AllGroups");
    ASSERT_TRUE(a && b && c && all);
    EXPECT_EQ(w->findChild<QCheckBox*>("GroupBox_D"), nullptr);  // not offered
    EXPECT_EQ(a->text(), "Group A");
    EXPECT_EQ(all->text(), "All Groups");
    for (QCheckBox* box : {a, b, c, all}) EXPECT_TRUE(box->isTristate());
    EXPECT_EQ(a->checkState(), Qt::Checked);
    EXPECT_EQ(b->checkState(), Qt::PartiallyChecked);  // greyed: read-only access
    EXPECT_EQ(c->checkState(), Qt::Unchecked);
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    // Four boxes: two rows, filled top to bottom, "All Groups" last.
    EXPECT_EQ(CellOf(w, a), std::make_pair(0, 0));
    EXPECT_EQ(CellOf(w, b), std::make_pair(1, 0));
    EXPECT_EQ(CellOf(w, c), std::make_pair(0, 1));
    EXPECT_EQ(CellOf(w, all), std::make_pair(1, 1));
    // A click ticks first, then greys, then clears.
    Click(c);
    EXPECT_EQ(c->checkState(), Qt::Checked);
    Click(b);
    EXPECT_EQ(b->checkState(), Qt::Unchecked);
    Click(all);
    Click(all);
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    auto* ok = w->findChild<QPushButton*>("Ok");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(w->findChild<QPushButton*>("Cancel"), nullptr);
    ok->click();
  });
  const tv::GroupAnswer a = platform.ChooseGroups(d);
  EXPECT_TRUE(seen);
  EXPECT_EQ(a.result, 1);
  EXPECT_EQ(a.boxes.boxes[0], 1);
  EXPECT_EQ(a.boxes.boxes[1], 0);
  EXPECT_EQ(a.boxes.boxes[2], 1);
  EXPECT_EQ(a.boxes.boxes[3], 0);
  EXPECT_EQ(a.boxes.all, 2);
}

// Every letter: four columns of 7, 7, 7 and 6; two-state boxes; Escape is Cancel (2), whatever
// the buttons' own results are.
TEST(GroupChooser, EveryLetterTwoStatesAndEscape) {
  tvtest::App();
  tv::QtPlatform platform;
  tv::GroupDialog d;
  d.caption = "Group passthru operation";
  d.offered.fill(1);
  d.buttons = {{"Set Passthru", 3}, {"Clear Passthru", 4}, {"Change Passthru", 5}, {"Cancel", 2}};
  WhenShown([&](QWidget* w) {
    std::vector<int> columns(4, 0);
    for (char l = 'A'; l <= 'Z'; ++l) {
      auto* box = w->findChild<QCheckBox*>(QStringLiteral("GroupBox_") + QChar(l));
      ASSERT_NE(box, nullptr) << l;
      EXPECT_FALSE(box->isTristate());
      const auto [row, col] = CellOf(w, box);
      ASSERT_TRUE(col >= 0 && col < 4) << l;
      EXPECT_EQ(row, columns[static_cast<size_t>(col)]++) << l;
    }
    EXPECT_EQ(CellOf(w, w->findChild<QCheckBox*>("AllGroups")), std::make_pair(5, 3));
    EXPECT_EQ(columns, (std::vector<int>{7, 7, 7, 5}));
    for (const auto& [caption, result] : d.buttons)
      EXPECT_NE(w->findChild<QPushButton*>(QString::fromStdString(caption)), nullptr) << caption;
    Click(w->findChild<QCheckBox*>("GroupBox_Q"));
    QTest::keyClick(w, Qt::Key_Escape);
  });
  const tv::GroupAnswer a = platform.ChooseGroups(d);
  EXPECT_EQ(a.result, 2);
  EXPECT_EQ(a.boxes.boxes['Q' - 'A'], 1);  // as the operator left them
}

// A list of hundreds of tags scrolls in a read-only text; a short one is a plain message box.
TEST(LongMessage, ScrollsOnlyWhenTheBoxWouldNotFit) {
  tvtest::App();
  tv::QtPlatform platform;
  platform.SetTitle(QStringLiteral("Tallivar  [2:5020/1042]"));
  std::string tags;
  for (int i = 0; i < 800; ++i) tags += "AREA.NUMBER." + std::to_string(i) + " ";
  const std::string text = tags + "\rwas deleted";
  bool seen = false;
  WhenShown([&](QWidget* w) {
    seen = true;
    EXPECT_EQ(w->objectName(), "LongMessage");
    EXPECT_EQ(w->windowTitle(), "Tallivar  [2:5020/1042]");
    auto* edit = w->findChild<QPlainTextEdit*>("LongMessageText");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->toPlainText(), QString::fromStdString(tags + "\nwas deleted"));
    EXPECT_GT(edit->verticalScrollBar()->maximum(), 0);  // more than it shows
    EXPECT_LE(w->frameGeometry().height(), w->screen()->availableGeometry().height());
    QTest::keyClick(w, Qt::Key_Return);
  });
  platform.ShowLongMessage(text);
  EXPECT_TRUE(seen);

  seen = false;
  WhenShown([&](QWidget* w) {
    seen = true;
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "ECHO.ONE ECHO.THREE \nwas deleted");
    box->accept();
  });
  platform.ShowLongMessage("ECHO.ONE ECHO.THREE \rwas deleted");
  EXPECT_TRUE(seen);
}

// The password box hides what is typed; the one-line boxes and the message boxes are as wide as
// their titles need.
TEST(InputBoxes, MaskedPasswordAndTitlesShownWhole) {
  tvtest::App();
  tv::QtPlatform platform;
  const struct {
    bool masked;
    QLineEdit::EchoMode mode;
  } cases[] = {{true, QLineEdit::Password}, {false, QLineEdit::Normal}};
  for (const auto& c : cases) {
    const std::string caption = "Join new link 2:5020/55.0 with a title longer than its prompt";
    WhenShown([&](QWidget* w) {
      auto* edit = w->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(edit->echoMode(), c.mode);
      EXPECT_GE(w->width(), BoldTitleWidth(w, w->windowTitle()));
      QTest::keyClicks(edit, "pw55");
      QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(platform.InputBox(caption, "Enter link  2:5020/55.0  password", "", c.masked),
              std::optional<std::string>("pw55"));
  }

  platform.SetTitle(QStringLiteral("Add new link to echoarea SU.GENERAL of this node"));
  for (int i = 0; i < 2; ++i) {
    WhenShown([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      EXPECT_GE(box->width(), BoldTitleWidth(box, box->windowTitle()));
      box->button(i == 0 ? QMessageBox::Ok : QMessageBox::Yes)->click();
    });
    if (i == 0) {
      platform.ShowMessage("Done");
    } else {
      EXPECT_EQ(platform.Confirm("Sure?", false), tv::Answer::Yes);
    }
  }
}

TEST(ProgressWindow, OverTheMiddleOfTheWindowUpdatedInPlace) {
  tvtest::App();
  tv::QtPlatform platform;
  QWidget main;
  main.setGeometry(100, 100, 900, 600);
  main.show();
  platform.SetParentWidget(&main);
  platform.ShowProgress("Delete Echoarea(s)", "Deleting echoareas 1 of 3");
  auto* w = main.findChild<QDialog*>("DeletionProgress");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Delete Echoarea(s)");
  auto* text = w->findChild<QLabel*>("ProgressText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "Deleting echoareas 1 of 3");
  EXPECT_TRUE(text->alignment() & Qt::AlignHCenter);
  // Within the window frame's few pixels.
  const QPoint off = w->geometry().center() - main.geometry().center();
  EXPECT_LE(off.manhattanLength(), 8);
  platform.ShowProgress("Delete Echoarea(s)", "Deleting echoareas 3 of 3");
  EXPECT_EQ(main.findChildren<QDialog*>("DeletionProgress").size(), 1);
  EXPECT_EQ(text->text(), "Deleting echoareas 3 of 3");
  platform.EndProgress();
  EXPECT_EQ(main.findChild<QDialog*>("DeletionProgress"), nullptr);
}

}  // namespace
