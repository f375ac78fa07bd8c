// The real program's dialogs, driven as the operator would: the password box, and boxes wide
// enough for their titles.
#include <gtest/gtest.h>

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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

}  // namespace
