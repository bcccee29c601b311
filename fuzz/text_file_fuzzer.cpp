// Text files as the translator opens them (the mark decides the encoding) and appends to them:
// whatever a file holds, reading gives a text, reading its start gives the start of that text, and
// appending keeps the old bytes in front.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/text_files/text_encoding.h"
#include "app/text_files/text_file.h"
#include "fuzz/fuzz_input.h"

namespace {

// A private folder for the one file the runs share, removed when the process ends (its
// destructor runs then, while the path is still there to remove).
class SharedFolder {
 public:
  SharedFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "lingvaro-fuzz-XXXXXX").string();
    if (!::mkdtemp(name.data()))
      std::abort();
    path_ = name;
  }
  ~SharedFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  SharedFolder(const SharedFolder&) = delete;
  SharedFolder& operator=(const SharedFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& Folder() {
  static const SharedFolder folder;
  return folder.path();
}

std::string Content(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string old_bytes(fuzz::BytesOf(data, size));
  int encoding = app::kDetectEncoding;
  app::DetectFileBOM(old_bytes, &encoding);

  const std::filesystem::path path = Folder() / "text.txt";
  const std::u16string name = path.u16string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << old_bytes;
  constexpr std::size_t kAll = std::size_t{1} << 30;
  constexpr std::size_t kStart = 7;  // odd, so that a surrogate pair may meet the cut
  for (int asked = app::kDetectEncoding; asked <= app::kUtf32Be; ++asked) {
    int read = asked;
    const std::u16string whole = app::ReadTextFile(name, &read, kAll);
    int read_start = asked;
    const std::u16string start = app::ReadTextFile(name, &read_start, kStart);
    fuzz::Check(start.size() <= kStart, "the start read is no longer than asked");
    // The mark is told on the bytes read, so only a UTF-32 mark may be judged otherwise.
    if (read_start == read)
      fuzz::Check(whole.starts_with(start), "the start read begins the whole text");
  }

  encoding = app::kDetectEncoding;
  const bool appended = app::WriteTextFile(name, u"a\u4E2D\U0001F600", true, &encoding, app::kUtf8);
  const std::string new_bytes = Content(path);
  if (appended)
    fuzz::Check(new_bytes.size() > old_bytes.size() && new_bytes.starts_with(old_bytes),
                "appending keeps the old bytes in front");
  else
    fuzz::Check(new_bytes == old_bytes, "a refused append leaves the file as it was");
  return 0;
}
