// The umbrella header of the VeskSystem library: everything a host needs.
#pragma once

#include <vesk/KeyedList.h>
#include <vesk/VeskError.h>
#include <vesk/VeskLapTimeConst.h>
#include <vesk/clsVeskConfigData.h>
