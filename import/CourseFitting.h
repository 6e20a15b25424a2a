// Every runner of a class on exactly its course's legs. A published file lists for each runner the
// controls it punched, and real files disagree with the course: a split too few, a double punch, a
// punch of a control on no course, a forked relay leg. Before an event is mapped, each class gets
// one course (the most common sequence of controls among its runners; for a forked relay leg the
// controls every variant shares), and each runner's punches are fitted to it in order by code.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import/ImportedEvent.h"

namespace vesk {

// The course of a class: the most common control sequence among its runners with an OK result
// (among all its runners when none has one); of sequences as common, the longer, then the first
// met. For a relay leg whose complete runs follow several sequences, the controls all of them
// share, in order. Empty when no runner has splits.
std::vector<std::string> ClassControlCodes(const ImportedClass& Class);

// The punches of Splits fitted to the controls Codes, in order by code: each control takes the
// first punch of its code after the punch the previous control took; a control with no such
// punch has no time; punches that no control takes are left out (a double punch counts once).
// Taken, when given, gets the number of controls that found a punch of their code.
std::vector<ImportedSplit> FitSplits(const std::vector<ImportedSplit>& Splits,
                                     const std::vector<std::string>& Codes,
                                     size_t* Taken = nullptr);

// Fits the splits of every runner of Event to its class's course, which the class keeps (Course),
// with a warning for each runner
// whose punches differed from the course and one for each forked leg. A course of more controls
// than a course can hold refuses the file (FaultError).
void FitRunnersToCourses(ImportedEvent& Event);

}  // namespace vesk
