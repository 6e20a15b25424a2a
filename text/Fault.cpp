/*
 * Builds fault values and turns them into messages. The factories fill just the fields their kind
 * of fault knows, InFile can add the file name later, and FormatFault chooses the form by which
 * fields are set. FaultError stores both the text and the fault.
 */
#include "text/Fault.h"

#include <utility>

namespace vesk {

Fault Fault::Of(std::string Message) {
  Fault fault;
  fault.Message = std::move(Message);
  return fault;
}

Fault Fault::AtLine(long Line, std::string Message, long Column) {
  Fault fault;
  fault.Line = Line;
  fault.Column = Column;
  fault.Message = std::move(Message);
  return fault;
}

Fault Fault::OfAction(std::string Action, std::string File, std::string Message) {
  Fault fault;
  fault.Action = std::move(Action);
  fault.File = std::move(File);
  fault.Message = std::move(Message);
  return fault;
}

Fault Fault::InFile(const std::string& OtherFile) const {
  Fault fault = *this;
  if (fault.File.empty()) fault.File = OtherFile;
  return fault;
}

std::string FormatFault(const Fault& Fault) {
  // An Action decides the form: line and column are then left out, even if set.
  if (!Fault.Action.empty()) {
    return Fault.Action + (Fault.File.empty() ? "" : " " + Fault.File) + ": " + Fault.Message;
  }
  std::string place = Fault.File;
  if (Fault.Line > 0) {
    place += (place.empty() ? "line " : ": line ") + std::to_string(Fault.Line);
    if (Fault.Column > 0) place += ", column " + std::to_string(Fault.Column);
  }
  return place.empty() ? Fault.Message : place + ": " + Fault.Message;
}

std::ostream& operator<<(std::ostream& Out, const Fault& Fault) {
  return Out << FormatFault(Fault);
}

// The base class is initialised first, so the text is formatted before the parameter is moved into
// fault_.
FaultError::FaultError(Fault Fault)
    : std::runtime_error(FormatFault(Fault)), fault_(std::move(Fault)) {}

FaultError::FaultError(long Line, std::string Message, long Column)
    : FaultError(Fault::AtLine(Line, std::move(Message), Column)) {}

}  // namespace vesk
