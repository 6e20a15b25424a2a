/*
 * Keeps a control code either in the object's own bytes or in a heap array it owns, and words a
 * warning with its place in front. The last byte tells the two forms apart, so reading, moving and
 * releasing depend on it. A move hands over the array and leaves the source empty.
 */
#include "import/ImportedEvent.h"

#include <cstring>
#include <utility>

namespace vesk {

ControlCodeText::ControlCodeText(std::string_view text) {
  if (text.size() <= kInline) {
    // Two characters set the last byte to 13, fifteen set it to 0.
    std::memcpy(bytes_, text.data(), text.size());
    SetInline(text.size());
    return;
  }
  char* copy = new char[text.size()];
  std::memcpy(copy, text.data(), text.size());
  const auto size = static_cast<uint32_t>(text.size());
  std::memcpy(bytes_, &copy, sizeof copy);
  std::memcpy(bytes_ + sizeof copy, &size, sizeof size);
  bytes_[kInline] = static_cast<char>(kOnHeap);
}

ControlCodeText::ControlCodeText(ControlCodeText&& other) noexcept {
  std::memcpy(bytes_, other.bytes_, sizeof bytes_);
  // Without this both objects would delete the same array.
  other.SetInline(0);
}

ControlCodeText& ControlCodeText::operator=(const ControlCodeText& other) {
  // The copy is complete before the old text is released, so a failed allocation leaves this code
  // unchanged.
  if (this != &other) *this = ControlCodeText(other.View());
  return *this;
}

ControlCodeText& ControlCodeText::operator=(ControlCodeText&& other) noexcept {
  if (this != &other) {
    Release();
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.SetInline(0);
  }
  return *this;
}

ControlCodeText::~ControlCodeText() { Release(); }

char* ControlCodeText::HeapText() const {
  char* text = nullptr;
  std::memcpy(&text, bytes_, sizeof text);
  return text;
}

uint32_t ControlCodeText::HeapSize() const {
  uint32_t size = 0;
  std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
  return size;
}

void ControlCodeText::Release() {
  if (!IsInline()) delete[] HeapText();
  SetInline(0);
}

std::string FormatImportWarning(const ImportWarning& Warning) {
  std::string place;
  const auto add = [&place](const std::string& part) {
    if (part.empty()) return;
    place += (place.empty() ? "" : ", ") + part;
  };
  if (Warning.Line > 0) add("line " + std::to_string(Warning.Line));
  add(Warning.ClassName);
  add(Warning.RunnerName);
  return place.empty() ? Warning.Text : place + ": " + Warning.Text;
}

}  // namespace vesk
