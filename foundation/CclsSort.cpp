/*
 * Queues each added entry and puts the queue in key order only when a position, the line set or
 * the ranks are asked for. All additions end in Insert, which counts the entry, registers its
 * lookup key if it has one and leaves it in pending_. The item readers go through LineAt, which
 * checks the position and lets Settle move pending_ into lines_. Between calls counter_ equals the
 * lengths of both together. Ranks are a separate step: after further additions CalcRankOrder has
 * to run again before RankOrder is up to date.
 */
#include "foundation/CclsSort.h"

#include <vesk/KeyedList.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

#include "foundation/TextHelpers.h"

namespace vesk {
namespace {

std::string PositionText(int32_t position, int32_t count) {
  return "sort position " + std::to_string(position) + " out of range 1.." + std::to_string(count);
}

// The value of a numeric text: optional spaces and sign, digits with an optional "." and digits (or
// "." and digits), an optional exponent, optional spaces; full-width forms read as ASCII. nullopt
// for any other text; +-infinity when the value lies beyond double.
std::optional<double> NumericTextValue(const std::string& item) {
  const std::string text = NarrowText(item, false, true, true, true, false, false);
  size_t i = 0;
  const size_t n = text.size();
  const auto digit = [&](size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  while (i < n && text[i] == ' ') ++i;
  const size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  while (digit(i)) ++i, digits = true;
  if (i < n && text[i] == '.') {
    ++i;
    while (digit(i)) ++i, digits = true;
  }
  // A lone sign or "." ends here, while "5." and ".5" pass.
  if (!digits) return std::nullopt;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t k = i + 1;
    if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
    // "1e" and "1e+" are refused as a whole instead of being read as 1.
    if (!digit(k)) return std::nullopt;
    while (digit(k)) ++k;
    i = k;
  }
  const size_t end = i;
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return std::nullopt;
  const char* first = text.data() + start;
  // std::from_chars accepts a leading minus but no plus.
  if (*first == '+') ++first;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(first, text.data() + end, value);
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small for double: only the magnitude matters for the range check below.
    const size_t e = text.find_first_of("eE", start);
    const bool tiny = e != std::string::npos && e + 1 < end && text[e + 1] == '-';
    const bool negative = text[start] == '-';
    if (tiny) return 0.0;
    // An infinity still counts as a number, so LongItem reports "1e400" as overflow and not as a
    // type mismatch.
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
  return value;
}

}  // namespace

void SortObject::ThrowTypeMismatch() {
  throw VeskError(VeskErrorCode::TypeMismatch, "sort item is not an object of the class asked for");
}

CclsSort::CclsSort() { Clear(); }

// The comparison count and the collator stay as they are; only the entries and their lookup keys
// go.
void CclsSort::Clear() {
  lines_ = std::make_shared<LineList>();
  pending_.clear();
  byLookupKey_.clear();
  counter_ = 0;
}

const CclsSortLine& CclsSort::LineAt(int32_t Position) const {
  // counter_ includes queued entries, so a bad position fails before any sorting is done.
  if (Position < 1 || Position > counter_) {
    throw VeskError(VeskErrorCode::SubscriptOutOfRange, PositionText(Position, counter_));
  }
  Settle();
  return *(*lines_)[static_cast<size_t>(Position - 1)];
}

bool CclsSort::HasLookupKey(const std::string& LookupKey) const {
  return byLookupKey_.count(FoldKeyCase(LookupKey)) != 0;
}

int CclsSort::CompareKeys(const SortKeyValue& Left, const SortKeyValue& Right) const {
  ++comparisons_;
  const double* left = std::get_if<double>(&Left);
  const double* right = std::get_if<double>(&Right);
  if (left != nullptr && right != nullptr) {
    if (*left < *right) return -1;
    if (*right < *left) return 1;
    if (*left == *right) return 0;
    const bool leftNaN = std::isnan(*left);
    // Reached only when at least one key is NaN. Two NaNs are equal and NaN against 5 gives 1;
    // without this rule the order would not be the strict weak one that the standard algorithms in
    // Settle need.
    return leftNaN == std::isnan(*right) ? 0 : (leftNaN ? 1 : -1);
  }
  if (left != nullptr) return -1;
  if (right != nullptr) return 1;
  // Made at the first comparison of two texts, so a sorter with only number keys never creates
  // one.
  if (!collator_) collator_ = std::make_unique<KeyCollator>();
  const int result = collator_->Compare(std::get<std::string>(Left), std::get<std::string>(Right));
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

void CclsSort::AddString(const SortKeyValue& SortKey, const std::string& Item) {
  if (HasLookupKey(Item)) {
    throw VeskError(VeskErrorCode::DuplicateKey, "sort lookup key \"" + Item + "\" already exists");
  }
  Insert(SortKey, SortItem(Item), SortLabel(), &Item);
}

void CclsSort::AddLong(const SortKeyValue& SortKey, int32_t Item) {
  Insert(SortKey, SortItem(Item), SortLabel(), nullptr);
}

void CclsSort::Insert(const SortKeyValue& SortKey, SortItem Item, SortLabel ItemLabel,
                      const std::string* LookupKey) {
  if (counter_ == std::numeric_limits<int32_t>::max()) {
    throw VeskError(VeskErrorCode::Overflow, "sorter is full");
  }
  auto line = std::make_shared<CclsSortLine>();
  line->SortKey = SortKey;
  line->Item = std::move(Item);
  line->ItemLabel = std::move(ItemLabel);
  // Room first, so that the lookup key is never registered for an entry that could not be kept.
  if (pending_.size() == pending_.capacity()) pending_.reserve(pending_.size() * 2 + 16);
  // emplace would silently keep an older entry under the same key, so callers that pass a key
  // check HasLookupKey first. If it throws, queue and count are still unchanged.
  if (LookupKey != nullptr) byLookupKey_.emplace(FoldKeyCase(*LookupKey), line);
  pending_.push_back(std::move(line));
  ++counter_;
}

// Places the pending entries. Each goes where an insertion at the lower bound of its key would have
// put it: ascending keys, and among equal keys the newest first.
void CclsSort::Settle() const {
  if (pending_.empty()) return;
  // Both branches below change this vector in place. A list handed out earlier by LineSet
  // therefore shows the new entries, and iterators into it do not survive.
  LineList& lines = *lines_;
  const auto less = [this](const std::shared_ptr<CclsSortLine>& a,
                           const std::shared_ptr<CclsSortLine>& b) {
    return CompareKeys(a->SortKey, b->SortKey) < 0;
  };
  // A single entry is placed by binary search, without building a second list.
  if (pending_.size() == 1) {
    lines.insert(std::lower_bound(lines.begin(), lines.end(), pending_.front(), less),
                 pending_.front());
  } else {
    // Reversing first lets the stable sort leave the newest of equal keys in front. Added as A(5),
    // B(5), C(3), the queue becomes C, B, A and stays so after sorting.
    std::reverse(pending_.begin(), pending_.end());
    std::stable_sort(pending_.begin(), pending_.end(), less);
    LineList merged;
    merged.reserve(lines.size() + pending_.size());
    // std::merge takes equal keys from its first range first: the new entries go in front.
    std::merge(pending_.begin(), pending_.end(), lines.begin(), lines.end(),
               std::back_inserter(merged), less);
    lines.swap(merged);
  }
  pending_.clear();
}

int32_t CclsSort::RankOrder(const std::string& LookupKey) const {
  const auto found = byLookupKey_.find(FoldKeyCase(LookupKey));
  if (found == byLookupKey_.end()) {
    throw VeskError(VeskErrorCode::InvalidArgument,
                    "sort lookup key \"" + LookupKey + "\" not found");
  }
  // Nothing is computed here: an entry added since the last CalcRankOrder still gives 0.
  return found->second->RankOrder;
}

std::string CclsSort::StringItem(int32_t Position) const {
  const SortItem& item = LineAt(Position).Item;
  if (const std::string* text = std::get_if<std::string>(&item)) return *text;
  if (const int32_t* number = std::get_if<int32_t>(&item)) return std::to_string(*number);
  throw VeskError(VeskErrorCode::TypeMismatch,
                  "sort position " + std::to_string(Position) + ": an object is not text");
}

int32_t CclsSort::LongItem(int32_t Position) const {
  const SortItem& item = LineAt(Position).Item;
  if (const int32_t* number = std::get_if<int32_t>(&item)) return *number;
  const std::string where = "sort position " + std::to_string(Position);
  const std::string* text = std::get_if<std::string>(&item);
  if (text == nullptr)
    throw VeskError(VeskErrorCode::TypeMismatch, where + ": an object is not a number");
  const std::optional<double> value = NumericTextValue(*text);
  if (!value) throw VeskError(VeskErrorCode::TypeMismatch, where + ": text is not a number");
  // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
  const double rounded = std::nearbyint(*value);
  // The test follows the rounding, so 2147483647.4 passes and 2147483647.5 fails. It must precede
  // the cast, which is undefined for values outside the range.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
    throw VeskError(VeskErrorCode::Overflow, where + ": number beyond 32 bits");
  }
  return static_cast<int32_t>(rounded);
}

std::shared_ptr<void> CclsSort::ObjectItem(int32_t Position) const {
  const SortItem& item = LineAt(Position).Item;
  if (const SortObject* object = std::get_if<SortObject>(&item)) return object->Get();
  throw VeskError(VeskErrorCode::TypeMismatch,
                  "sort position " + std::to_string(Position) + ": item is not an object");
}

SortKeyValue CclsSort::SortKey(int32_t Position) const { return LineAt(Position).SortKey; }

std::shared_ptr<CclsSortLine> CclsSort::LineObject(int32_t Position) const {
  // Called for its position check and for Settle; indexing lines_ before that could miss queued
  // entries.
  LineAt(Position);
  return (*lines_)[static_cast<size_t>(Position - 1)];
}

void CclsSort::CalcRankOrder() {
  Settle();
  const LineList& lines = *lines_;
  if (lines.empty()) return;
  const SortKeyValue* groupKey = &lines[0]->SortKey;
  int32_t groupRank = 1;
  lines[0]->RankOrder = 1;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (CompareKeys(lines[i]->SortKey, *groupKey) != 0) {
      groupKey = &lines[i]->SortKey;
      // With keys 61, 64, 64, 70 the second entry opens a group with rank 2, the third keeps 2,
      // and the fourth, at index 3, gets 4.
      groupRank = static_cast<int32_t>(i + 1);
    }
    lines[i]->RankOrder = groupRank;
  }
}

}  // namespace vesk
