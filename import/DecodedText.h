// The text of a CSV or HTML export as UTF-8, whichever encoding the program that wrote it used.
// One rule decides for the whole file: UTF-8, with or without a byte order mark, stands as it is; a
// file with more well-formed UTF-8 sequences than bytes that are none is UTF-8 whose bad bytes
// become U+FFFD; anything else was written in Windows-1252, where letters beyond ASCII are single
// bytes that seldom form UTF-8 by chance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FileHandle.h"

namespace vesk {

// The whole of bytes decoded by the rule; Replaced, when given, gets how many bytes became U+FFFD.
std::string DecodeCsvText(std::string_view bytes, size_t* Replaced = nullptr);

// The text of a file, or of bytes in memory, decoded by the rule piece by piece, so that a file of
// any size is never held whole: a first pass over the bytes decides the encoding, the reads then
// hand on decoded pieces of about a 64 KiB each, and may start again from the beginning.
class DecodedText {
 public:
  // Reads the file at FileName, or FileData when that is not empty (which must outlive this).
  // Throws FaultError naming the path when the file cannot be opened or read.
  DecodedText(const std::string& FileName, std::string_view FileData);
  // The bytes in memory, empty or not (which must outlive this).
  explicit DecodedText(std::string_view Bytes);

  // The next piece; false at the end. Throws FaultError when the file cannot be read.
  bool Next(std::string& Piece);
  // Starts again from the beginning.
  void Rewind();
  // How many bytes of the file are none of UTF-8 in a file read as UTF-8.
  size_t Replaced() const { return replaced_; }
  // How much of the file the pieces so far have covered, in percent.
  int32_t Percent() const;

 private:
  enum class Encoding { kUtf8, kUtf8Repaired, kWindows1252 };

  void DecideEncoding();

  // The next raw bytes after those kept over from the last read; false at the end.
  bool ReadBytes(std::string& bytes);

  std::string fileName_;
  bool inMemory_ = false;
  std::string_view data_;
  FileHandle file_;
  int64_t size_ = 0;
  int64_t offset_ = 0;  // bytes read so far
  Encoding encoding_ = Encoding::kUtf8;
  size_t replaced_ = 0;
  std::string carry_;  // an incomplete UTF-8 sequence at the end of the last read
  std::string raw_;
};

}  // namespace vesk
