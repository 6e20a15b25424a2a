// Path and file-name helpers and the list helpers shared by the whole system; the plain text
// helpers they build on (text/) come with them. Texts are UTF-8; where a rule counts characters it
// counts UTF-16 code units. None of them keeps state; none fails except where its comment says so.
#pragma once

#include <vesk/KeyedList.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "text/AsciiText.h"
#include "text/Narrowing.h"
#include "text/TextFields.h"

namespace vesk {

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
