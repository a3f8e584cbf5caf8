// The platform's readers that open a file by its name (a cursor, a font, a
// video) take a plain file only.
#include <gtest/gtest.h>

#include <string>

#include "fifo_watch.h"
#include "platform/gdi/gdi_font.h"
#include "platform/video/vfw.h"
#include "platform/window/win32.h"
#include "temp_folder.h"

namespace {

// A FIFO at the name of a file a reader is given fails that reader at once:
// none waits there for a writer, nor hands the name to a library that would
// open it itself.
TEST(PlainFilesOnlyTest, AFifoAtTheNameFailsEachReaderAtOnce) {
  const struct {
    const char* reader;
    bool (*read)(const std::string& path);  // whether it took the file
  } readers[] = {
      {"cursor",
       [](const std::string& path) {
         return LoadImageA(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE) != nullptr;
       }},
      {"font", [](const std::string& path) { return AddFontResourceA(path.c_str()) != 0; }},
      {"video",
       [](const std::string& path) {
         AVIFileInit();
         PAVISTREAM stream = nullptr;
         const bool opened =
             AVIStreamOpenFromFileA(&stream, path.c_str(), streamtypeVIDEO, 0, OF_READ, nullptr) == AVIERR_OK;
         if (stream) AVIStreamRelease(stream);
         AVIFileExit();
         return opened;
       }},
  };
  for (const auto& reader : readers) {
    SCOPED_TRACE(reader.reader);
    TempFolder folder;
    const std::string path = (folder.Path() / "named").string();
    FifoWatch fifo(path);
    ASSERT_TRUE(fifo.Made());
    EXPECT_FALSE(reader.read(path));
    EXPECT_FALSE(fifo.ReaderWaited());
  }
}

}  // namespace
