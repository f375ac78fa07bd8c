// The program's icons are PNG images in its resources. Decoding them is a millisecond or two
// of the window's construction (the first image also has the image format plugins looked up);
// the windowed start has them decoded on a thread of its own meanwhile.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tv {

class IconImages {
 public:
  // Starts decoding the resources `names` on a thread of its own (here when no thread is to
  // be had).
  explicit IconImages(std::vector<QString> names);
  ~IconImages() { Wait(); }
  IconImages(const IconImages&) = delete;
  IconImages& operator=(const IconImages&) = delete;

  // The icon of the resource `name`, as QIcon(name) would make it: from its decoded image once
  // the thread has it (the names are decoded in their order), read now when `name` is not one
  // of the names.
  QIcon Icon(const QString& name);

 private:
  void Wait();

  std::vector<std::pair<QString, QImage>> images_;
  std::mutex m_;
  std::condition_variable cv_;
  size_t decoded_ = 0;  // images_[0, decoded_) are there
  std::thread decoding_;
};

}  // namespace tv
