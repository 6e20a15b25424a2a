// KeyedList is the one container of the object model: an ordered list addressed by position
// 1..Count() whose entries may also be stored under a text key. Keys are unique within a list and
// compare without regard to case (Unicode case folding: "M21" and "m21" are one key, "Ｍ２１" and
// "M21" are not). Looking up a missing position fails with the subscript-out-of-range error, a
// missing key with the invalid-argument error, and adding a key already present with the
// duplicate-key error; a failed call leaves the list as it was.
//
// Lists handed to hosts are shared: std::shared_ptr<KeyedList<T>>.
#pragma once

#include <vesk/Export.h>
#include <vesk/VeskError.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk {

// The case-folded form under which KeyedList compares keys.
VESK_EXPORT std::string FoldKeyCase(std::string_view key);

template <class T>
class KeyedList {
 public:
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

  // The entry at Position (1-based).
  const T& Item(int32_t Position) const { return entries_[IndexOf(Position)]->value; }
  T& Item(int32_t Position) { return entries_[IndexOf(Position)]->value; }
  // The entry stored under Key.
  const T& Item(const std::string& Key) const { return EntryOf(Key).value; }
  T& Item(const std::string& Key) { return const_cast<Entry&>(EntryOf(Key)).value; }

  bool Exists(const std::string& Key) const { return byKey_.count(FoldKeyCase(Key)) != 0; }

  // The key an entry was stored under; empty for an entry without key.
  const std::string& KeyAt(int32_t Position) const { return entries_[IndexOf(Position)]->key; }

  // 1-based position of the entry stored under Key.
  int32_t PositionOf(const std::string& Key) const {
    const Entry* entry = &EntryOf(Key);
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].get() == entry) return static_cast<int32_t>(i + 1);
    }
    return 0;  // unreachable: every keyed entry is in the list
  }

  // Appends Item, under Key when Key is not empty.
  void Add(T Item, const std::string& Key = std::string()) {
    InsertAt(entries_.size(), std::move(Item), Key);
  }
  // Inserts Item in front of the entry at Before (1..Count).
  void AddBefore(T Item, int32_t Before, const std::string& Key = std::string()) {
    InsertAt(IndexOf(Before), std::move(Item), Key);
  }
  // Inserts Item behind the entry at After (1..Count).
  void AddAfter(T Item, int32_t After, const std::string& Key = std::string()) {
    InsertAt(IndexOf(After) + 1, std::move(Item), Key);
  }

  void Remove(int32_t Position) {
    const size_t index = IndexOf(Position);
    if (!entries_[index]->folded.empty()) byKey_.erase(entries_[index]->folded);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  void Remove(const std::string& Key) { Remove(PositionOf(Key)); }

  void Clear() {
    entries_.clear();
    byKey_.clear();
  }

  // Iteration over the entries in order, for range-for.
  class const_iterator;
  const_iterator begin() const;
  const_iterator end() const;

 private:
  struct Entry {
    T value;
    std::string key;
    std::string folded;
  };

  size_t IndexOf(int32_t Position) const {
    if (Position < 1 || Position > Count()) {
      throw VeskError(VeskErrorCode::SubscriptOutOfRange,
                      "list position " + std::to_string(Position) + " out of range 1.." +
                          std::to_string(Count()));
    }
    return static_cast<size_t>(Position - 1);
  }

  const Entry& EntryOf(const std::string& Key) const {
    auto found = byKey_.find(FoldKeyCase(Key));
    if (found == byKey_.end()) {
      throw VeskError(VeskErrorCode::InvalidArgument, "list key \"" + Key + "\" not found");
    }
    return *found->second;
  }

  void InsertAt(size_t index, T item, const std::string& key) {
    auto entry = std::make_unique<Entry>(Entry{std::move(item), key, std::string()});
    if (!key.empty()) {
      entry->folded = FoldKeyCase(key);
      if (byKey_.count(entry->folded) != 0) {
        throw VeskError(VeskErrorCode::DuplicateKey, "list key \"" + key + "\" already exists");
      }
    }
    Entry* raw = entry.get();
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
    if (!raw->folded.empty()) byKey_.emplace(raw->folded, raw);
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<std::string, Entry*> byKey_;
};

template <class T>
class KeyedList<T>::const_iterator {
 public:
  using Inner = typename std::vector<std::unique_ptr<Entry>>::const_iterator;
  explicit const_iterator(Inner it) : it_(it) {}
  const T& operator*() const { return (*it_)->value; }
  const_iterator& operator++() {
    ++it_;
    return *this;
  }
  bool operator==(const const_iterator& other) const { return it_ == other.it_; }

 private:
  Inner it_;
};

template <class T>
typename KeyedList<T>::const_iterator KeyedList<T>::begin() const {
  return const_iterator(entries_.cbegin());
}
template <class T>
typename KeyedList<T>::const_iterator KeyedList<T>::end() const {
  return const_iterator(entries_.cend());
}

}  // namespace vesk
