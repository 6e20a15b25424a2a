// Trimming, fields and counts of texts. Texts are UTF-8; where a rule counts characters it counts
// UTF-16 code units. Only the space character counts as blank when texts are trimmed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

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

}  // namespace vesk
