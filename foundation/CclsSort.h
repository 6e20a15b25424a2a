// CclsSort keeps entries in ascending order of their sort key while they are added one at a time,
// hands them out by position 1..Count(), and computes competition rank orders (1, 2, 2, 4) over the
// sorted list. It is the library's only sorting facility.
//
// Keys are numbers (double; time values are day counts and sort as numbers) or texts. Numbers
// compare numerically, NaN after every number; texts compare by the collation of the LC_COLLATE
// locale at secondary strength (platform/Collation.h), so "abc" and "ABC" are equal keys. A number
// sorts before any text; callers use one kind of key per sorter.
//
// An entry goes where an insertion at the lower bound of its key puts it: in front of every entry
// with an equal key, so among equal keys the newest comes first.
//
// Items. An entry's item is a text, a 32-bit integer or a shared object of any class (SortObject);
// objects are shared with the caller, never copied. Add an object with AddObject(key, ptr) where
// ptr is a std::shared_ptr<T>, and read it back with ObjectItem<T>(position) or
// LineObject(position)->ItemObject<T>(): both cost one type_info comparison and a pointer copy, and
// fail with the type-mismatch error when T is not the class the object was added as (read it back
// as exactly that class, not as a base). ObjectItem(position) without a class gives the untyped
// pointer.
//
// Storage. The list is a std::vector of std::shared_ptr<CclsSortLine>, in key order. New entries
// wait in arrival order until the list is next read (any positional access, LineSet,
// CalcRankOrder); then they are sorted among themselves and merged into the list in one pass. N
// entries added and then read cost O(N log N) key comparisons and O(N) entry moves, whatever the
// order of their keys; an entry added while the list is read in between costs O(log N) comparisons
// and O(N) moves.
//
// Errors (vesk::VeskError): a position outside 1..Count() is subscript out of range (9); RankOrder
// of a lookup key that no entry has is invalid argument (5); an item that cannot be converted to
// the asked kind is type mismatch (13) and an integer beyond 32 bits is overflow (6); AddString
// with a lookup key already present is duplicate key (457). A failed call leaves the sorter as it
// was.
#pragma once

#include <vesk/VeskError.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Collation.h"

namespace vesk {

// A sort key: a number (result sort keys, ratios, time values) or a text.
using SortKeyValue = std::variant<double, std::string>;

// A shared object of any class, remembered together with the class it was stored as.
class SortObject {
 public:
  SortObject() = default;
  template <class T>
  explicit SortObject(std::shared_ptr<T> Object)
      : object_(std::const_pointer_cast<std::remove_cv_t<T>>(std::move(Object))),
        type_(&typeid(T)) {}

  // The object as T (nullptr for an empty reference); type mismatch when it was stored as another
  // class.
  template <class T>
  std::shared_ptr<T> As() const {
    if (type_ == nullptr || *type_ != typeid(T)) ThrowTypeMismatch();
    return std::static_pointer_cast<T>(object_);
  }

  const std::shared_ptr<void>& Get() const { return object_; }

 private:
  [[noreturn]] static void ThrowTypeMismatch();

  std::shared_ptr<void> object_;
  const std::type_info* type_ = nullptr;
};

// The payload of an entry.
using SortItem = std::variant<std::string, int32_t, SortObject>;
// The optional second payload: nothing, a value or an object.
using SortLabel = std::variant<std::monostate, double, int32_t, std::string, SortObject>;

// One entry of a sorter; shared between the sorter's list and whoever asked for it.
struct CclsSortLine {
  SortKeyValue SortKey;
  // Competition rank; 0 until CalcRankOrder runs, then a snapshot until it runs again.
  int32_t RankOrder = 0;
  SortItem Item;
  // Set only by AddObjectByStringKey.
  SortLabel ItemLabel;

  // Item as an object of class T; type mismatch when Item is not an object of that class.
  template <class T>
  std::shared_ptr<T> ItemObject() const {
    if (const SortObject* object = std::get_if<SortObject>(&Item)) return object->As<T>();
    return SortObject().As<T>();
  }
};

class CclsSort {
 public:
  using LineList = std::vector<std::shared_ptr<CclsSortLine>>;

  CclsSort();
  CclsSort(const CclsSort&) = delete;
  CclsSort& operator=(const CclsSort&) = delete;

  // Inserts an entry whose item and lookup key are Item; fails with duplicate key when an entry
  // already has that lookup key (compared without regard to case).
  void AddString(const SortKeyValue& SortKey, const std::string& Item);

  template <class T>
  void AddObject(const SortKeyValue& SortKey, std::shared_ptr<T> Item) {
    Insert(SortKey, SortObject(std::move(Item)), SortLabel(), nullptr);
  }

  void AddLong(const SortKeyValue& SortKey, int32_t Item);

  // Inserts an entry keyed and looked up by the text SortKey; when an entry already has that lookup
  // key (compared without regard to case) nothing is added and no error is raised.
  template <class T>
  void AddObjectByStringKey(const std::string& SortKey, std::shared_ptr<T> Item,
                            SortLabel ItemLabel = SortLabel()) {
    if (HasLookupKey(SortKey)) return;
    Insert(SortKeyValue(SortKey), SortObject(std::move(Item)), std::move(ItemLabel), &SortKey);
  }

  // RankOrder of the entry with LookupKey; invalid argument when no entry has it.
  int32_t RankOrder(const std::string& LookupKey) const;

  // The item at Position as text (an integer in decimal); type mismatch for an object.
  std::string StringItem(int32_t Position) const;
  // The item at Position as an integer: a text must be numeric and is rounded half to even; type
  // mismatch for other texts and for an object, overflow beyond 32 bits.
  int32_t LongItem(int32_t Position) const;
  // The object at Position; type mismatch for a text or integer item.
  std::shared_ptr<void> ObjectItem(int32_t Position) const;
  template <class T>
  std::shared_ptr<T> ObjectItem(int32_t Position) const {
    return LineAt(Position).ItemObject<T>();
  }
  SortKeyValue SortKey(int32_t Position) const;

  int32_t Count() const { return counter_; }

  // The entry itself, shared.
  std::shared_ptr<CclsSortLine> LineObject(int32_t Position) const;
  // The sorter's own list in key order (element i is position i + 1), shared; Clear gives the
  // sorter a new list and leaves this one to its holders.
  std::shared_ptr<const LineList> LineSet() const {
    Settle();
    return lines_;
  }

  // Gives every entry its competition rank: equal keys share the position of the first of their
  // run, the next different key gets its own position (1, 2, 2, 4).
  void CalcRankOrder();

  // A new empty list; the entry counter and top level become 0.
  void Clear();

  // Key comparisons made since the sorter was created; for measurements.
  int64_t KeyComparisons() const { return comparisons_; }

 private:
  const CclsSortLine& LineAt(int32_t Position) const;
  bool HasLookupKey(const std::string& LookupKey) const;
  int CompareKeys(const SortKeyValue& Left, const SortKeyValue& Right) const;
  void Insert(const SortKeyValue& SortKey, SortItem Item, SortLabel ItemLabel,
              const std::string* LookupKey);
  void Settle() const;

  int32_t counter_ = 0;
  std::shared_ptr<LineList> lines_;
  mutable std::vector<std::shared_ptr<CclsSortLine>> pending_;  // added, not yet placed
  std::unordered_map<std::string, std::shared_ptr<CclsSortLine>> byLookupKey_;
  mutable std::unique_ptr<KeyCollator> collator_;
  mutable int64_t comparisons_ = 0;
};

}  // namespace vesk
