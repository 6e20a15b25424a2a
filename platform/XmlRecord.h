// Reading a large document record by record: the reader names the elements that are records, and
// each is handed over whole as a small tree of its own and dropped once read, so that a document
// of any size costs about the memory of its largest record. The elements around the records (the
// root, and containers such as a class that holds its runners) are told by their start and end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/XmlStream.h"

namespace vesk {

// An element with its attributes, its text and its child elements, as read from a stream.
class XmlElement {
 public:
  std::string_view LocalName() const { return name_; }
  long Line() const { return line_; }
  // The value of the first attribute with this local name; false when there is none.
  bool Attribute(std::string_view localName, std::string& value) const;
  // The element's own text: its text and CDATA sections, references expanded, whitespace between
  // child elements included; the text of child elements is not part of it.
  const std::string& Text() const { return text_; }
  const std::vector<XmlElement>& Children() const { return children_; }

 private:
  friend class XmlRecordReader;

  std::string name_;
  long line_ = 0;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::string text_;
  std::vector<XmlElement> children_;
};

class XmlRecordReader : public XmlEventHandler {
 public:
  // A record may hold at most MaxRecordElements elements, itself included: beyond it the read
  // throws FaultError at the record's line, so that one record cannot take memory many
  // times its size in the file.
  explicit XmlRecordReader(size_t MaxRecordElements) : maxRecordElements_(MaxRecordElements) {}

  void StartElement(const XmlStartTag& tag) final;
  void EndElement() final;
  void OtherNode(const char* kind, long line) final;
  void Characters(std::string_view text) final;

 protected:
  ~XmlRecordReader() = default;

  // The root element (depth 1).
  virtual void OnRoot(const XmlStartTag& root) = 0;
  // Whether an element below the root and outside every record is a record; else it is a
  // container, whose start and end are told. Depth counts from the root's 1.
  virtual bool IsRecord(const XmlStartTag& tag, size_t depth) = 0;
  virtual void OnContainerStart(const XmlStartTag& tag, size_t depth) = 0;
  virtual void OnContainerEnd(size_t depth) = 0;
  // A record, complete; valid during the call only.
  virtual void OnRecord(const XmlElement& record, size_t depth) = 0;

 private:
  size_t maxRecordElements_;
  size_t depth_ = 0;
  size_t recordDepth_ = 0;  // the depth of the record being read; 0: none
  size_t recordElements_ = 0;
  XmlElement record_;
  std::vector<XmlElement*> open_;  // the record and its open descendants, innermost last
};

}  // namespace vesk
