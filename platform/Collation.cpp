#include "platform/Collation.h"

#include <unicode/locid.h>
#include <vesk/KeyedList.h>

#include <string>

#include "text/UserLanguage.h"

namespace vesk {
namespace {

std::unique_ptr<icu::Collator> OpenCollator(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status) || !collator) return nullptr;
  collator->setStrength(icu::Collator::SECONDARY);
  return collator;
}

}  // namespace

KeyCollator::KeyCollator() {
  // ICU's en_US_POSIX collation orders ASCII by code point, so that "abc" and "ABC" would differ
  // even at secondary strength; "C" and "POSIX" therefore take the root collation, as en_US does.
  const std::string id = IcuLocaleId(LocaleSetting("LC_COLLATE"));
  collator_ = OpenCollator(id == "en_US_POSIX" ? icu::Locale::getRoot() : icu::Locale(id.c_str()));
  if (!collator_) collator_ = OpenCollator(icu::Locale::getRoot());
}

int KeyCollator::Compare(std::string_view Left, std::string_view Right) const {
  if (collator_) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator_->compareUTF8(
        icu::StringPiece(Left.data(), static_cast<int32_t>(Left.size())),
        icu::StringPiece(Right.data(), static_cast<int32_t>(Right.size())), status);
    if (U_SUCCESS(status)) return static_cast<int>(result);
  }
  return FoldKeyCase(Left).compare(FoldKeyCase(Right));
}

}  // namespace vesk
