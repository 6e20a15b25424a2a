// The umbrella header of the VeskSystem library: everything a host needs.
#pragma once

#include <vesk/KeyedList.h>
#include <vesk/VeskError.h>
#include <vesk/VeskLapFileLoadModeCosnt.h>
#include <vesk/VeskLapFileSaveModeCosnt.h>
#include <vesk/VeskLapFileTypeConst.h>
#include <vesk/VeskLapTimeConst.h>
#include <vesk/VeskObjectKeyList.h>
#include <vesk/VeskObjectType.h>
#include <vesk/clsVeskAnalyzedGeneralData.h>
#include <vesk/clsVeskAnalyzedRunnerData.h>
#include <vesk/clsVeskAnalyzer.h>
#include <vesk/clsVeskClassData.h>
#include <vesk/clsVeskConfigData.h>
#include <vesk/clsVeskCourseData.h>
#include <vesk/clsVeskEventData.h>
#include <vesk/clsVeskFileManager.h>
#include <vesk/clsVeskFileManagerEvents.h>
#include <vesk/clsVeskMetaData.h>
#include <vesk/clsVeskObjectKey.h>
#include <vesk/clsVeskResults.h>
#include <vesk/clsVeskRunnerData.h>
#include <vesk/clsVeskSegmentData.h>
#include <vesk/clsVeskSystem.h>
