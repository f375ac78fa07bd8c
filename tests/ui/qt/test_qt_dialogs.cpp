// The real program's dialogs, driven as the operator would: the group chooser, the message
// that scrolls, the password box, the progress window, the question of a file changed by
// another program, and boxes wide enough for their titles.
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
#include <QTreeWidget>
#include <QScreen>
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

// The question of a file changed by another program: four buttons, each giving its answer;
// Escape and the default button (Enter) are Cancel, which neither writes nor reads.
TEST(FileChangedBox, EachButtonItsAnswerEscapeAndEnterCancel) {
  tvtest::App();
  tv::QtPlatform platform;
  struct Case {
    const char* button;  // clicked; nullptr: the key instead
    Qt::Key key;
    tv::ChangedAnswer answer;
  };
  using A = tv::ChangedAnswer;
  const Case cases[] = {
      {"&Overwrite", Qt::Key_unknown, A::Overwrite}, {"&Reload", Qt::Key_unknown, A::Reload},
      {"&Merge", Qt::Key_unknown, A::Merge},         {"Cancel", Qt::Key_unknown, A::Cancel},
      {nullptr, Qt::Key_Escape, A::Cancel},          {nullptr, Qt::Key_Return, A::Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button ? c.button : "key");
    WhenShown([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      QStringList texts;
      for (QAbstractButton* b : box->buttons()) texts << b->text();
      texts.sort();
      EXPECT_EQ(texts, QStringList({"&Merge", "&Overwrite", "&Reload", "Cancel"}));
      if (!c.button) return QTest::keyClick(box, c.key);
      for (QAbstractButton* b : box->buttons())
        if (b->text() == c.button) return b->click();
    });
    EXPECT_EQ(platform.AskFileChanged("squish.cfg was changed by another program"), c.answer);
  }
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

// The link chooser of a hub scrolls, narrows to what the filter holds (address or name), keeps
// the ticks of links filtered away, and Space ticks every selected link.
TEST(LinkChooser, FilterScrollAndTicks) {
  tvtest::App();
  tv::QtPlatform platform;
  tv::LinkDialog d;
  d.caption = "Choose Link(s)";
  d.buttons = {{"Ok", 1}, {"Cancel", 2}};
  for (int i = 0; i < 500; ++i)
    d.links.emplace_back("2:5020/" + std::to_string(100 + i), i == 7 ? "Иван Петров" : "");
  tv::LinkDialogAnswer answer;
  WhenShown([&](QWidget* w) {
    EXPECT_EQ(w->objectName(), "LinkDialog");
    EXPECT_LE(w->height(), w->screen()->availableGeometry().height());
    auto* list = w->findChild<QTreeWidget*>("LinkBoxes");
    auto* filter = w->findChild<QLineEdit*>("LinkFilter");
    ASSERT_TRUE(list && filter);
    EXPECT_TRUE(list->verticalScrollBar()->maximum() > 0);  // a hub's links scroll
    EXPECT_EQ(list->topLevelItem(7)->text(1), "Иван Петров");
    EXPECT_EQ(list->topLevelItem(7)->toolTip(0), "Иван Петров");
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);  // 2:5020/101
    filter->insert(QStringLiteral("иван"));                // by the name, without case
    int shown = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) shown += !list->topLevelItem(i)->isHidden();
    EXPECT_EQ(shown, 1);
    filter->clear();
    QTest::keyClicks(filter, "5020/59");  // 590 .. 599
    list->setFocus();
    list->clearSelection();
    for (int i = 490; i < 500; ++i) list->topLevelItem(i)->setSelected(true);
    list->setCurrentItem(list->topLevelItem(495), 0, QItemSelectionModel::NoUpdate);
    QTest::keyClick(list, Qt::Key_Space);
    w->findChild<QPushButton*>("Ok")->click();
  });
  answer = platform.ChooseLinks(d);
  EXPECT_EQ(answer.result, 1);
  EXPECT_FALSE(answer.all);
  std::vector<size_t> expected = {1};
  for (size_t i = 490; i < 500; ++i) expected.push_back(i);
  EXPECT_EQ(answer.ticked, expected);

  WhenShown([](QWidget* w) {
    w->findChild<QCheckBox*>("AllLinks")->setChecked(true);
    QTest::keyClick(w, Qt::Key_Escape);
  });
  answer = platform.ChooseLinks(d);
  EXPECT_EQ(answer.result, 2);  // Escape is Cancel
}

TEST(TextAndFlagDialogs, TextsButtonsAndRows) {
  tvtest::App();
  tv::QtPlatform platform;
  tv::TextDialog d;
  d.caption = "Create list of areas for substring (file SOME.LST)";
  d.prompts = {"substring:", "text before areatag:", "text after areatag:"};
  d.buttons = {{"Ok", 1}, {"Cancel", 2}};
  WhenShown([&](QWidget* w) {
    EXPECT_GE(w->width(), BoldTitleWidth(w, w->windowTitle()));
    EXPECT_EQ(w->focusWidget(), w->findChild<QLineEdit*>("Text0"));
    QTest::keyClicks(w->findChild<QLineEdit*>("Text0"), "ru. -local");
    w->findChild<QLineEdit*>("Text2")->insert(QStringLiteral(" «»"));
    QTest::keyClick(w->findChild<QLineEdit*>("Text0"), Qt::Key_Return);  // the first button
  });
  const tv::TextAnswer texts = platform.AskTexts(d);
  EXPECT_EQ(texts.result, 1);
  EXPECT_EQ(texts.texts, (std::vector<std::string>{"ru. -local", "", " «»"}));

  // The flags dialog starts from the rows given; typing a value ticks its row.
  const tv::FlagRows start = {tv::FlagRow{0, ""}, tv::FlagRow{2, "200"}, tv::FlagRow{1, "30"}};
  WhenShown([](QWidget* w) {
    EXPECT_EQ(w->findChild<QCheckBox*>("FlagBox0")->checkState(), Qt::Unchecked);
    EXPECT_EQ(w->findChild<QCheckBox*>("FlagBox1")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w->findChild<QLineEdit*>("FlagText1")->text(), "200");
    QTest::keyClicks(w->findChild<QLineEdit*>("FlagText0"), "5");
    w->findChild<QCheckBox*>("FlagBox2")->setCheckState(Qt::Unchecked);
    w->findChild<QPushButton*>("Ok")->click();
  });
  const std::optional<tv::FlagRows> rows = platform.EditFlags("Edit echoarea flags", start);
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[0].state, 1);
  EXPECT_EQ((*rows)[0].text, "5");
  EXPECT_EQ((*rows)[1].state, 2);
  EXPECT_EQ((*rows)[2].state, 0);
  WhenShown([](QWidget* w) { w->findChild<QPushButton*>("Cancel")->click(); });
  EXPECT_FALSE(platform.EditFlags("Edit echoarea flags", start));

  // The group chooser of a list carries the texts around the tag.
  tv::GroupDialog g;
  g.caption = "Create list of areas for groups (file SOME.LST)";
  g.offered[0] = 1;
  g.buttons = {{"Ok", 1}, {"Cancel", 2}};
  g.textPrompts = {"text before areatag:", "text after areatag:"};
  WhenShown([](QWidget* w) {
    w->findChild<QCheckBox*>("GroupBox_A")->setChecked(true);
    QTest::keyClicks(w->findChild<QLineEdit*>("Text0"), "[");
    QTest::keyClicks(w->findChild<QLineEdit*>("Text1"), "]");
    w->findChild<QPushButton*>("Ok")->click();
  });
  const tv::GroupAnswer groups = platform.ChooseGroups(g);
  EXPECT_EQ(groups.result, 1);
  EXPECT_EQ(groups.boxes.boxes[0], 1);
  EXPECT_EQ(groups.texts, (std::vector<std::string>{"[", "]"}));
}

}  // namespace
