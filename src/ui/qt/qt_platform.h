// The platform of the real program: Qt message boxes, input and file dialogs, the clipboard,
// detached processes, the desktop's URL handler and text measurement with the window's fonts.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "core/platform.h"

namespace tv {

class ProgressWindow;

class QtPlatform : public Platform {
 public:
  // May be made before the application object: nothing of Qt is touched until it is used, so
  // that the start-up can read the files while the application starts.
  QtPlatform();
  ~QtPlatform() override;

  // Dialogs are shown over this widget (none until the window exists).
  void SetParentWidget(QWidget* w) { parent_ = w; }
  // The fonts that TextWidth measures with; by default the application's font, taken when the
  // first text is measured.
  void SetFonts(const QFont& window, const QFont& grid);
  // The caption of the message boxes (the application title once it is known).
  void SetTitle(const QString& title) { title_ = title; }
  void SetTitle(const std::string& title) override { title_ = QString::fromStdString(title); }

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void ShowWarning(const std::string& text) override;
  Answer Confirm(const std::string& text, bool withCancel) override;
  ChangedAnswer AskFileChanged(const std::string& text) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& initial, bool masked) override;
  std::optional<std::string> SaveFileDialog(const std::string& title, const std::string& defaultExt,
                                            const std::string& filter) override;
  std::optional<std::string> OpenFileDialog(const std::string& title,
                                            const std::string& filter) override;
  void SetClipboard(const std::string& text) override;
  int Launch(const std::string& commandLine) override;
  bool OpenUrl(const std::string& url) override;
  int TextWidth(std::string_view text, FontKind font) override;
  // From the font's advance of the character, without shaping a text.
  int CharAdvance16(std::string_view character, FontKind font) override;
  std::optional<Settings> OptionsDialog(const Settings& shown,
                                        const std::string& settingsPath) override;
  // The group chooser (group_dialog.h).
  GroupAnswer ChooseGroups(const GroupDialog& dialog) override;
  LinkDialogAnswer ChooseLinks(const LinkDialog& dialog) override;
  TextAnswer AskTexts(const TextDialog& dialog) override;
  std::optional<FlagRows> EditFlags(const std::string& caption, const FlagRows& rows) override;
  // The note stays in a panel at the right of the status bar until the next one.
  void ShowStatus(const std::string& text) override;
  // A plain message box, or a scrollable text where the box would not fit on the screen.
  void ShowLongMessage(const std::string& text) override;
  // The progress window over the middle of the parent widget, painted at each call.
  void ShowProgress(const std::string& caption, const std::string& text) override;
  void EndProgress() override;

  // "Name (*.x)|*.x|Other|*.y;*.z" as Qt name filters; "*.*" becomes "*" (every file here).
  static QStringList NameFilters(const std::string& filter);
  // A message with CR line breaks as a Qt text with newlines.
  static QString MessageText(const std::string& text);

 private:
  struct Metrics;
  QPointer<QWidget> parent_;
  QPointer<ProgressWindow> progress_;  // while a ShowProgress lasts
  std::unique_ptr<Metrics> metrics_;
  QString title_ = QStringLiteral("Tallivar");
};

}  // namespace tv
