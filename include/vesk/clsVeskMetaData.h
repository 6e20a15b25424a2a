// clsVeskMetaData records which application and user created and last updated the lap data file.
// The root creates one on creation and on every Clear and hands it out through MetaData; the lap
// data file reader and writer fill and read it. Plain fields only.
#pragma once

#include <vesk/Export.h>
#include <vesk/VeskLapTimeConst.h>

#include <string>

namespace vesk {

class clsVeskMetaDataImpl;

class VESK_EXPORT clsVeskMetaData {
 public:
  // Made by the library only: a copy would be no record of a root.
  clsVeskMetaData(const clsVeskMetaData&) = delete;
  clsVeskMetaData& operator=(const clsVeskMetaData&) = delete;

  std::string CreateApplication;
  TimeValue CreateDate = 0;
  std::string CreateUserName;
  std::string LastUpdateApplication;
  TimeValue LastUpdateDate = 0;
  std::string LastUpdateUserName;

 private:
  friend class clsVeskMetaDataImpl;

  clsVeskMetaData() = default;
};

}  // namespace vesk
