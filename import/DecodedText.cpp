/*
 * Turns raw bytes into UTF-8 under one rule shared by the whole-string function and the class. The
 * class reads its source twice: the constructor runs DecideEncoding over all of it, then Rewind
 * goes back to the start and Next decodes piece by piece. ReadBytes serves both passes, and both
 * put an incomplete sequence at the end of a read into carry_, which the next read places first.
 * encoding_ and replaced_ are settled in the first pass, and a later Rewind leaves them as they
 * are.
 */
#include "import/DecodedText.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "import/ImportedEvent.h"
#include "platform/AtomicFile.h"
#include "platform/TextEncoding.h"

namespace vesk {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kPieceBytes = 64 * 1024;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence of more than one byte at text[at]; 0 for none.
size_t MultiByteSequence(std::string_view text, size_t at) {
  // Past the end this gives 0, which is no continuation byte, so a sequence cut short fails the
  // range checks below.
  const auto byte = [&](size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
  };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they are no lead bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The narrower ranges shut out overlong forms (after 0xE0 and 0xF0), surrogates (after 0xED)
    // and code points beyond U+10FFFF (after 0xF4).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// The bytes at the end of bytes that may begin a sequence the next read completes; they are
// judged with the bytes that follow them.
size_t IncompleteTail(std::string_view bytes) {
  // A sequence has at most four bytes, so an incomplete one has at most three. A piece ending in
  // E2 82 wants three bytes and has two, so 2 is returned.
  const size_t from = bytes.size() > 3 ? bytes.size() - 3 : 0;
  for (size_t at = from; at < bytes.size(); ++at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (wanted > bytes.size() - at) return bytes.size() - at;
  }
  return 0;
}

// Counts of the bytes beyond ASCII: well-formed sequences and bytes that are none.
struct Census {
  size_t wellFormed = 0;
  size_t invalid = 0;

  void Count(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
      if (static_cast<unsigned char>(bytes[i]) < 0x80) {
        ++i;
      } else if (const size_t length = MultiByteSequence(bytes, i)) {
        ++wellFormed;
        i += length;
      } else {
        ++invalid;
        ++i;
      }
    }
  }
};

// bytes of a UTF-8 text with each byte that is none replaced by U+FFFD.
void AppendRepaired(std::string_view bytes, std::string& text) {
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      text += bytes[i++];
    } else if (const size_t length = MultiByteSequence(bytes, i)) {
      text.append(bytes.substr(i, length));
      i += length;
    } else {
      text += kReplacement;
      ++i;
    }
  }
}

}  // namespace

std::string DecodeCsvText(std::string_view bytes, size_t* Replaced) {
  if (Replaced) *Replaced = 0;
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  if (IsWellFormedUtf8(bytes)) return std::string(bytes);
  Census census;
  census.Count(bytes);
  // A tie goes to Windows-1252. A lone 0xE9 before a plain letter counts 0 well formed and 1
  // invalid, so it is read as é.
  if (census.wellFormed <= census.invalid) return Windows1252ToUtf8(bytes);
  std::string text;
  // Each invalid byte grows from one byte to the three of U+FFFD.
  text.reserve(bytes.size() + 2 * census.invalid);
  AppendRepaired(bytes, text);
  if (Replaced) *Replaced = census.invalid;
  return text;
}

DecodedText::DecodedText(const std::string& FileName, std::string_view FileData)
    : fileName_(FileName), inMemory_(!FileData.empty()), data_(FileData) {
  if (inMemory_) {
    size_ = static_cast<int64_t>(data_.size());
  } else {
    Fault fault;
    if (!OpenFileForReading(fileName_, file_, size_, fault)) throw FaultError(fault);
  }
  DecideEncoding();
}

DecodedText::DecodedText(std::string_view Bytes)
    : inMemory_(true), data_(Bytes), size_(static_cast<int64_t>(Bytes.size())) {
  DecideEncoding();
}

void DecodedText::DecideEncoding() {
  Census census;
  bool wellFormed = true;
  std::string bytes;
  while (ReadBytes(bytes)) {
    // At the end of the data no bytes can follow, so an incomplete sequence there is counted as
    // invalid, not held back.
    const size_t tail = offset_ < size_ ? IncompleteTail(bytes) : 0;
    const std::string_view whole(bytes.data(), bytes.size() - tail);
    if (wellFormed && !IsWellFormedUtf8(whole)) wellFormed = false;
    census.Count(whole);
    carry_.assign(bytes, bytes.size() - tail, tail);
  }
  if (!wellFormed) {
    encoding_ =
        census.wellFormed > census.invalid ? Encoding::kUtf8Repaired : Encoding::kWindows1252;
    if (encoding_ == Encoding::kUtf8Repaired) replaced_ = census.invalid;
  }
  Rewind();
}

bool DecodedText::ReadBytes(std::string& bytes) {
  bytes = carry_;
  carry_.clear();
  // Taken before the offset moves, so that a byte order mark is removed from the first read only.
  const bool atStart = offset_ == 0;
  if (inMemory_) {
    const size_t take = std::min(kPieceBytes, data_.size() - static_cast<size_t>(offset_));
    bytes.append(data_.substr(static_cast<size_t>(offset_), take));
    offset_ += static_cast<int64_t>(take);
  } else {
    raw_.resize(kPieceBytes);
    for (;;) {
      const ssize_t n = ::read(file_.get(), raw_.data(), raw_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        throw FaultError(Fault::OfAction("cannot read", fileName_, std::strerror(errno)));
      }
      bytes.append(raw_.data(), static_cast<size_t>(n));
      offset_ += n;
      if (n == 0) size_ = offset_;  // the file ends here, whatever its size said
      break;
    }
  }
  if (atStart && std::string_view(bytes).starts_with(kByteOrderMark)) {
    bytes.erase(0, kByteOrderMark.size());
  }
  // Bytes carried over make this true even when the read itself gave none, so a cut-off tail is
  // still handed on.
  return !bytes.empty();
}

bool DecodedText::Next(std::string& Piece) {
  std::string bytes;
  Piece.clear();
  // A read may hold only an incomplete sequence kept for the next; read on until there is text.
  while (Piece.empty()) {
    if (!ReadBytes(bytes)) return false;
    // Windows-1252 letters are single bytes, so a read cannot cut one in two.
    const size_t tail =
        offset_ < size_ && encoding_ != Encoding::kWindows1252 ? IncompleteTail(bytes) : 0;
    if (tail == bytes.size() && offset_ < size_) {
      carry_ = bytes;
      continue;
    }
    const std::string_view whole(bytes.data(), bytes.size() - tail);
    switch (encoding_) {
      case Encoding::kUtf8:
        Piece.assign(whole);
        break;
      case Encoding::kUtf8Repaired:
        AppendRepaired(whole, Piece);
        break;
      case Encoding::kWindows1252:
        Piece = Windows1252ToUtf8(whole);
        break;
    }
    carry_.assign(bytes, bytes.size() - tail, tail);
  }
  return true;
}

void DecodedText::Rewind() {
  offset_ = 0;
  carry_.clear();
  if (!inMemory_ && ::lseek(file_.get(), 0, SEEK_SET) != 0) {
    throw FaultError(
        Fault::OfAction("cannot read", fileName_, "it cannot be read again from its start"));
  }
}

int32_t DecodedText::Percent() const {
  // offset_ can pass the size taken at opening when the file grows, so the result is capped at
  // 100; an empty source counts as fully covered.
  return size_ > 0 ? static_cast<int32_t>(std::min<int64_t>(100, offset_ * 100 / size_)) : 100;
}

}  // namespace vesk
