/*
 * Decodes a list of image resources in order on a worker thread, while callers asking for an icon
 * block only until the entry they need is done. The count of decoded images, guarded by the mutex,
 * tells them when that is.
 */
#include "ui/qt/icon_images.h"

#include <QImageReader>
#include <QPixmap>
#include <system_error>

// The icons live in the GUI library's resources, which a static library must register itself.
static void InitIconResources() { Q_INIT_RESOURCE(tallivar); }

namespace tv {

IconImages::IconImages(std::vector<QString> names) {
  InitIconResources();
  // Filled before the thread starts, so the vector never reallocates under it.
  for (QString& name : names) images_.emplace_back(std::move(name), QImage());
  auto decode = [this] {
    for (auto& [name, image] : images_) {
      QImageReader(name).read(&image);
      const std::lock_guard lock(m_);
      // Counted even when the read failed, so a waiter is still released.
      ++decoded_;
      cv_.notify_all();
    }
  };
  try {
    decoding_ = std::thread(decode);
  } catch (const std::system_error&) {
    decode();
  }
}

void IconImages::Wait() {
  if (decoding_.joinable()) decoding_.join();
}

QIcon IconImages::Icon(const QString& name) {
  for (size_t i = 0; i < images_.size(); ++i) {
    if (images_[i].first != name) continue;
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return decoded_ > i; });
    const QImage& image = images_[i].second;
    if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
    break;
  }
  return QIcon(name);
}

}  // namespace tv
