// The one way the system's readers, writers and programs tell what went wrong: a fault names what
// failed, the file, the line and column where they are known, and what was found; one formatter
// makes its text, so that every message has one of two forms:
//
//   cannot read results.csv: Permission denied       an operation on the file failed
//   results.csv: line 7, column 3: a quoted field...  the file's content is at fault
//
// Parts that are not known are left out ("line 7: ...", "the document has no root element"). Inside
// the library a fault travels as a Fault value or as a FaultError; the public API turns it into its
// return values and ErrorComment texts.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

namespace vesk {

struct Fault {
  // What failed when it was an operation on the file ("cannot read", "cannot write"); empty for a
  // fault of the content.
  std::string Action;
  std::string File;  // empty: no file, or one the message's reader knows
  long Line = 0;     // 0: not known
  long Column = 0;   // 0: not known
  std::string Message;

  // A fault known only by its message.
  static Fault Of(std::string Message);
  // A fault of the content at a line (and column) of a file not named.
  static Fault AtLine(long Line, std::string Message, long Column = 0);
  // An operation on File that failed, and why.
  static Fault OfAction(std::string Action, std::string File, std::string Message);

  // The same fault in File, unless it names a file already.
  Fault InFile(const std::string& File) const;
};

// The text of a fault, in the forms above.
std::string FormatFault(const Fault& Fault);
std::ostream& operator<<(std::ostream& Out, const Fault& Fault);

// A fault thrown: the one exception the readers and writers of the library throw for faults of
// their input and their files. Its what() is the fault's text.
class FaultError : public std::runtime_error {
 public:
  explicit FaultError(Fault Fault);
  // A fault of the content at a line, the usual case of the readers.
  FaultError(long Line, std::string Message, long Column = 0);

  const vesk::Fault& What() const { return fault_; }

 private:
  vesk::Fault fault_;
};

}  // namespace vesk
