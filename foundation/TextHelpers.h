// Small text, path and file-name helpers shared by the whole system. Texts are UTF-8; where a rule
// counts characters it counts UTF-16 code units. Only the space character counts as blank when texts
// are trimmed. None of them keeps state; none fails except where its comment says so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <vesk/KeyedList.h>

namespace vesk {

// Full-width letters, digits, the ideographic space and full-width punctuation to ASCII, each class
// switched separately, with optional ASCII case folding. U+FFE5 becomes "\"; U+FF3C never changes.
std::string NarrowText(std::string_view Text, bool Letters, bool Digits, bool Space, bool Symbols,
                       bool ToUpper, bool ToLower);
std::u16string NarrowText16(std::u16string_view Text, bool Letters, bool Digits, bool Space,
                            bool Symbols, bool ToUpper, bool ToLower);

std::string UpperAscii(std::string_view Text);
std::string LowerAscii(std::string_view Text);

// Leading and trailing spaces (U+0020 only) removed.
std::string TrimSpaces(std::string_view Text);

// Drops the first Count characters; when Prefix is given only if they equal Prefix.
std::string RemoveLeadingText(std::string_view Text, int32_t Count, std::string_view Prefix = {});

void SplitAtFirst(std::string_view Text, std::string_view Delimiter, std::string& LeftPart,
                  std::string& RightPart, bool TrimParts);

// Occurrences of Pattern, without overlaps. An empty Pattern counts 0.
int32_t CountText(std::string_view Text, std::string_view Pattern);

// The Index-th field (1-based) of Text split at every Delimiter.
std::string GetField(std::string_view Text, int32_t Index, std::string_view Delimiter);

// The text between a leading and a trailing double quote. A text that is one double quote alone
// fails with the invalid-argument error.
std::string RemoveQuotes(std::string_view Text);

std::string AddPathSeparator(std::string_view Path);
std::string RemovePathSeparator(std::string_view Path);
bool PathExists(std::string_view Path);
std::string GetFileNamePart(std::string_view Path);
std::string GetFolderPart(std::string_view Path);
std::string GetFileExtension(std::string_view Path);
std::string CleanFileName(std::string_view Path);
std::string EscapeWideChars(std::string_view Text);
std::string RemoveBlanks(std::string_view Text);
std::string MakeFileNameKey(std::string_view Text);

template <class T>
void CollectionAppend(KeyedList<T>& List, T Item) {
  List.Add(std::move(Item));
}

// Fails with the list's duplicate-key error when Key is already present.
template <class T>
void CollectionAppendKeyed(KeyedList<T>& List, T Item, const std::string& Key) {
  List.Add(std::move(Item), Key);
}

}  // namespace vesk
