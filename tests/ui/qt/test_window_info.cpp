// The information window for the current area or link, the legend and the about window, on the
// example configuration.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "build_info.h"
#include "core/settings.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/info_windows.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/window_test_env.h"

namespace {

using tvtest::WindowEnv;

// The row of the links grid that shows `addr`.
int LinkRow(tv::MainWindow& w, const tv::TFidoAddr& addr) {
  tv::LinksGrid& g = w.grids().StringGrid2;
  for (int r = 1; r < g.RowCount(); ++r)
    if (const tv::TLinkRec* l = g.LinkAt(r); l && l->Addr.Addr() == addr) return r;
  return -1;
}

// The one message ShowInfo gave for the cell (row, col) of the areas grid or a links grid row.
std::string InfoAt(WindowEnv& env, tv::Page page, int row, int col = 1) {
  tv::MainWindow& w = *env.window;
  w.grids().SetActivePage(page);
  (page == tv::Page::Links ? static_cast<tv::GridState&>(w.grids().StringGrid2)
                           : w.grids().StringGrid1)
      .SetCurrent(row, col);
  env.platform.messages.clear();
  w.findChild<QAction*>("ShowInfo1")->trigger();
  return env.platform.messages.size() == 1 ? env.platform.messages[0] : "<none>";
}

TEST(ShowInfo, AreaTexts) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  tv::TAreaRec& general = env.session.store.Area(0);
  general.MaxMsgs = 0;  // shown, as 0; SkipMsgs and MaxDays stay -1: absent
  general.SqaOptions = {"+r", "-h"};
  general.Notes = tv::TextList{"moderated", "by Ivan"};  // area notes whatever ShowNote says
  const std::string area =
      "Area: SU.GENERAL\rGroup: A       \rDescription: " + tvtest::kGeneralDescUtf8 +
      "\rMax of messages: 0\rLinks: 3\rPassive Links: 1\rSqaFix Flags: +r -h \r"
      "\rnote: moderated by Ivan \r";
  // On the tag the text names no link; on a link cell it adds the link.
  EXPECT_EQ(InfoAt(env, tv::Page::Areas, 1, 1), area);
  EXPECT_EQ(InfoAt(env, tv::Page::Areas, 1, 3), area + "\rLink: 2:5020/10.0\rName: Иван Петров\r");
  // A passive cell names its link too, when the link is known.
  EXPECT_EQ(InfoAt(env, tv::Page::Areas, 1, 5), area);
  auto passive = std::make_unique<tv::TLinkRec>();
  passive->Addr = tv::TAreaLink(tv::TFidoAddr{2, 5020, 99, 0});
  passive->Name = "Passive One";
  env.session.store.LinkList.Add(std::move(passive));
  EXPECT_EQ(InfoAt(env, tv::Page::Areas, 1, 5), area + "\rLink: 2:5020/99.0\rName: Passive One\r");
  // A passthru area; the description and group cells name no link.
  const std::string sysop =
      "Area: R50.SYSOP\rGroup: B       PassThru\rDescription: Sysop talk\rLinks: 3\r"
      "Passive Links: 1\r";
  EXPECT_EQ(InfoAt(env, tv::Page::Areas, 2, 1), sysop);
  EXPECT_EQ(InfoAt(env, tv::Page::Areas, 2, w.grids().StringGrid1.DescCol()), sysop);
  EXPECT_EQ(InfoAt(env, tv::Page::Areas, 2, w.grids().StringGrid1.GroupCol()), sysop);
  // The empty last row.
  EXPECT_EQ(InfoAt(env, tv::Page::Areas, 4), "No Information");
}

// A short screen form is completed from the main address, not from the cells before it.
TEST(ShowInfo, ShortScreenFormsAreReadAgainstTheMainAddress) {
  WindowEnv env(3);
  env.Open();
  EXPECT_TRUE(
      InfoAt(env, tv::Page::Areas, 1, 4).ends_with("\rLink: 2:5020/20.1\rName: Point One\r"));
  // "10.3" (2:5020/10.3, known only from squish.cfg) is found; in the shortest form ".3"
  // reads as a point of the main address, which is no link.
  EXPECT_TRUE(InfoAt(env, tv::Page::Areas, 2, 3).ends_with("\rLink: 2:5020/10.3\rName: \r"));
  WindowEnv shortest(4);
  shortest.Open();
  EXPECT_TRUE(InfoAt(shortest, tv::Page::Areas, 2, 3).ends_with("Passive Links: 1\r"));
}

TEST(ShowInfo, LinkTextsNeverHoldThePassword) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  tv::TLinkRec* far = env.session.store.LinkList.Find({2, 463, 5, 0});
  ASSERT_NE(far, nullptr);
  // The star, then upper case for full access and lower case for read-only access, A..Z.
  far->Groups[2] = 2;  // c
  far->Groups[0] = 1;  // A
  far->Options = {"+A", "+!C"};
  EXPECT_EQ(InfoAt(env, tv::Page::Links, LinkRow(w, {2, 463, 5, 0})),
            "Link: 2:463/5.0\rName: Far Node\rPsw: ********\rGroups: *Ac\rFlags: +A +!C "
            "\rLinked areas: 1\rR/O areas: 0\r");
  EXPECT_EQ(InfoAt(env, tv::Page::Links, LinkRow(w, {2, 5020, 10, 0})),
            "Link: 2:5020/10.0\rName: Иван Петров\rPsw: ********\rGroups: AB\rLinked areas: 2\r"
            "R/O areas: 1\r");
  // Known only from squish.cfg: no name, no password, no groups.
  EXPECT_EQ(InfoAt(env, tv::Page::Links, LinkRow(w, {2, 5020, 77, 0})),
            "Link: 2:5020/77.0\rName: \rPsw: \rGroups: \rLinked areas: 1\rR/O areas: 0\r");
  EXPECT_EQ(InfoAt(env, tv::Page::Links, w.grids().StringGrid2.RowCount() - 1), "No Information");
  // Notes of a link only with ShowNote; the password is in no message and no log line.
  far->Notes = {"calls at night"};
  env.session.settings.ShowNote = true;
  EXPECT_TRUE(InfoAt(env, tv::Page::Links, LinkRow(w, {2, 463, 5, 0}))
                  .ends_with("R/O areas: 0\r\rNote: calls at night\r"));
  EXPECT_EQ(env.Log().find("secret"), std::string::npos);
  // Ctrl+I on either grid is the same command.
  env.platform.messages.clear();
  QTest::keyRelease(w.linksView(), Qt::Key_I, Qt::ControlModifier);
  w.grids().SetActivePage(tv::Page::Areas);
  QTest::keyRelease(w.areasView(), Qt::Key_I, Qt::ControlModifier);
  QTest::keyRelease(w.areasView(), Qt::Key_I);  // without Ctrl: not the binding
  ASSERT_EQ(env.platform.messages.size(), 2u);
  EXPECT_TRUE(env.platform.messages[0].starts_with("Link: 2:463/5.0\r"));
  EXPECT_TRUE(env.platform.messages[1].starts_with("Area: SU.GENERAL\r"));
}

// The message box shows the CR line breaks as line breaks and the text as plain text, also
// when a description looks like HTML.
TEST(ShowInfo, TheBoxShowsLineBreaksAndPlainText) {
  tvtest::App();
  tv::QtPlatform platform;
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    format = box->textFormat();
    box->accept();
  });
  platform.ShowMessage("Area: X\rDescription: <b>news</b>\rLinks: 1\r");
  EXPECT_EQ(shown, "Area: X\nDescription: <b>news</b>\nLinks: 1\n");
  EXPECT_EQ(format, Qt::PlainText);
}

// Runs `look` on the modal window the action opens, then closes it with its "Ok" button.
void InModal(QAction* action, const std::function<void(QDialog*)>& look) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    seen = true;
    look(d);
    d->findChild<QPushButton*>("OkButton")->click();
  });
  action->trigger();
  EXPECT_TRUE(seen);
}

QColor TextColour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

// The space under a form's "Ok" button: a margin, not the band that a height counting the
// title bar would leave.
int BandUnderOk(QDialog* d) {
  auto* ok = d->findChild<QPushButton*>("OkButton");
  return d->height() - (ok->geometry().bottom() + 1);
}

TEST(HelpWindows, LegendInTheColoursOfTheMarks) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  InModal(w.findChild<QAction*>("Legend1"), [](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Legend");
    const int width = 2 * QFontMetrics(d->font()).horizontalAdvance("Passthru EchoArea");
    EXPECT_EQ(d->width(), width);
    const std::pair<const char*, QColor> lines[] = {
        {"Normal Echoarea", QColor(0, 0, 255)},
        {"Passthru Echoarea", QColor(128, 128, 128)},
        {"ReadOnly link", QColor(128, 0, 0)},
        {"Passive link", QColor(0, 128, 0)},
    };
    const QList<QLabel*> labels = d->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(labels[i]->text(), lines[i].first);
      EXPECT_EQ(TextColour(labels[i]), lines[i].second);
      EXPECT_EQ(labels[i]->pos(), QPoint(width / 3, 10 + 30 * i));
    }
    EXPECT_LE(BandUnderOk(d), 20);
  });
}

TEST(HelpWindows, AboutSaysTheProgramsVersionAndOpensItsLines) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  QStringList targets;
  InModal(w.findChild<QAction*>("About1"), [&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "About");
    EXPECT_EQ(d->findChild<QLabel*>("AboutName")->text(), "Tallivar");
    // As the settings' Version key and the log say it, not the build's number.
    EXPECT_EQ(d->findChild<QLabel*>("AboutVersion")->text(), "version 0.30_5 alpha");
    EXPECT_EQ(std::string(tv::kVersionText), "Tallivar version 0.30_5 alpha");
    // The web and mail lines are blue links; the build tree has no installed README.
    for (const char* name : {"AboutWeb", "AboutMail"}) {
      auto* line = d->findChild<QLabel*>(name);
      ASSERT_NE(line, nullptr) << name;
      EXPECT_EQ(TextColour(line), QColor(0, 0, 255));
      emit line->linkActivated(line->text().section('"', 1, 1));
    }
    EXPECT_EQ(d->findChild<QLabel*>("AboutReadme"), nullptr);
    EXPECT_LE(BandUnderOk(d), 20);
  });
  EXPECT_EQ(env.platform.urls,
            (std::vector<std::string>{TALLIVAR_HOMEPAGE, "mailto:" TALLIVAR_CONTACT}));
  EXPECT_TRUE(env.platform.errors.empty());

  // An installed README: its line is blue and a click opens its file.
  std::unique_ptr<QDialog> about =
      tv::MakeAboutForm(nullptr, tv::ProgramAboutLines("/usr/share/doc/tallivar/README.md"),
                        [&](const QString& url) { targets << url; });
  auto* line = about->findChild<QLabel*>("AboutReadme");
  ASSERT_NE(line, nullptr);
  EXPECT_NE(line->text().indexOf("README: /usr/share/doc/tallivar/README.md"), -1);
  EXPECT_EQ(TextColour(line), QColor(0, 0, 255));
  emit line->linkActivated(line->text().section('"', 1, 1));
  EXPECT_EQ(targets, QStringList({"file:///usr/share/doc/tallivar/README.md"}));
  // Every line is centred, one 10 pixels below the other.
  const QList<QLabel*> labels = about->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 6);
  for (int i = 1; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i]->y(), labels[i - 1]->geometry().bottom() + 1 + 10);
    EXPECT_EQ(labels[i]->x(), (about->width() - labels[i]->width()) / 2);
  }
}

}  // namespace
