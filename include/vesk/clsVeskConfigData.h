// clsVeskConfigData keeps named text settings for the host application: they survive between runs
// and are shared by every user of the machine. The library itself stores nothing there; the host
// chooses the item names. Each system root makes one settings store and hands it out; the object
// holds no state of its own.
//
// Item names that differ only in the case of the ASCII letters a-z name the same setting. An empty
// text stands for "not set": a stored empty text and a missing setting cannot be told apart. Texts
// of any length and content are kept as they are.
//
// The settings live in /etc/xdg/Halvik/TolvaroSuite.conf, or in the file that the environment
// variable VESK_SETTINGS_FILE names. Neither member reports a failure of that file: a missing or
// unreadable file reads as not set, and a write that the system refuses is lost silently.
#pragma once

#include <vesk/Export.h>

#include <string>

namespace vesk {

class clsVeskConfigDataImpl;

class VESK_EXPORT clsVeskConfigData {
 public:
  // Made by the library only: a copy would be no record of a root.
  clsVeskConfigData(const clsVeskConfigData&) = delete;
  clsVeskConfigData& operator=(const clsVeskConfigData&) = delete;

  // The stored text of Item, or DefaultValue when it is empty or was never stored.
  std::string Value(const std::string& Item, const std::string& DefaultValue = std::string()) const;

  // Stores NewValue under Item; an empty NewValue stores DefaultValue instead.
  void SetValue(const std::string& Item, const std::string& DefaultValue,
                const std::string& NewValue);
  void SetValue(const std::string& Item, const std::string& NewValue);

 private:
  // The system root makes the store (foundation/ConfigDataFactory.h).
  friend class clsVeskConfigDataImpl;

  clsVeskConfigData() = default;
};

}  // namespace vesk
