/*
 * Keeps settings as texts under one registry key. Reading and writing both pass the item name
 * through UpperAscii, so names that differ only in ASCII case mean the same setting.
 */
#include <vesk/clsVeskConfigData.h>

#include "foundation/ConfigDataFactory.h"
#include "foundation/TextHelpers.h"
#include "platform/SettingsFile.h"

namespace vesk {
namespace {

constexpr const char* kSettingsKey = "SOFTWARE\\Halvik\\TolvaroSuite";

}  // namespace

// The store keeps no state; this derived class only gives the library its constructor.
class clsVeskConfigDataImpl final : public clsVeskConfigData {};

std::shared_ptr<clsVeskConfigData> NewConfigData() {
  return std::make_shared<clsVeskConfigDataImpl>();
}

std::string clsVeskConfigData::Value(const std::string& Item,
                                     const std::string& DefaultValue) const {
  std::string text = ReadRegistryText(kSettingsKey, UpperAscii(Item));
  // An item stored as empty text reads as DefaultValue too.
  return text.empty() ? DefaultValue : text;
}

void clsVeskConfigData::SetValue(const std::string& Item, const std::string& DefaultValue,
                                 const std::string& NewValue) {
  WriteRegistryText(kSettingsKey, UpperAscii(Item), NewValue.empty() ? DefaultValue : NewValue);
}

void clsVeskConfigData::SetValue(const std::string& Item, const std::string& NewValue) {
  // With no default to fall back on, an empty NewValue is passed on as empty text, which Value
  // answers with its caller's default.
  SetValue(Item, std::string(), NewValue);
}

}  // namespace vesk
