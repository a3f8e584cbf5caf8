// A font file's bytes, mapped once however many fonts of it are alive: a face
// FreeType opens by path maps the file again, and each mapping's pages count
// as resident anew.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace platform::gdi {

class FontBytes {
 public:
  // The file's bytes, shared with every live font of the same path; null
  // (logged) when the file cannot be read.
  static std::shared_ptr<const FontBytes> Share(const std::string& path);
  ~FontBytes();
  FontBytes(const FontBytes&) = delete;
  FontBytes& operator=(const FontBytes&) = delete;

  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  FontBytes(const unsigned char* data, size_t size) : data_(data), size_(size) {}

  const unsigned char* data_;
  size_t size_;
};

}  // namespace platform::gdi
