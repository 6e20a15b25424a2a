/*
 * Sorts start and end tags into the root, containers and records by depth_ and recordDepth_. While
 * a record is open, a new element becomes a child of the innermost entry of open_; its end pops
 * that entry, and the record's own end hands the tree to OnRecord.
 */
#include "platform/XmlRecord.h"

#include "text/Fault.h"

namespace vesk {

bool XmlElement::Attribute(std::string_view localName, std::string& value) const {
  for (const auto& [name, text] : attributes_) {
    if (name == localName) {
      value = text;
      return true;
    }
  }
  return false;
}

void XmlRecordReader::StartElement(const XmlStartTag& tag) {
  ++depth_;
  XmlElement* element = nullptr;
  if (recordDepth_ != 0) {
    // The record itself counted as 1, so with a limit of 3 its third descendant throws.
    if (++recordElements_ > maxRecordElements_) {
      throw FaultError(record_.line_, "a <" + record_.name_ + "> of more than " +
                                          std::to_string(maxRecordElements_) + " elements");
    }
    // Earlier siblings are closed, so that a move of the children's storage leaves no open
    // element behind.
    element = &open_.back()->children_.emplace_back();
  } else if (depth_ == 1) {
    OnRoot(tag);
    return;
  } else if (IsRecord(tag, depth_)) {
    recordDepth_ = depth_;
    recordElements_ = 1;
    record_ = XmlElement();
    element = &record_;
  } else {
    OnContainerStart(tag, depth_);
    return;
  }
  element->name_ = tag.LocalName();
  element->line_ = tag.Line();
  for (const XmlAttribute& attribute : tag.Attributes()) {
    element->attributes_.emplace_back(attribute.name, attribute.value);
  }
  open_.push_back(element);
}

void XmlRecordReader::EndElement() {
  if (recordDepth_ != 0) {
    open_.pop_back();
    // With a record at depth 3, the end of a child at depth 4 only pops; the end at depth 3
    // completes the record.
    if (depth_ == recordDepth_) {
      OnRecord(record_, depth_);
      record_ = XmlElement();
      recordDepth_ = 0;
    }
  } else if (depth_ > 1) {
    OnContainerEnd(depth_);
  }
  --depth_;
}

void XmlRecordReader::OtherNode(const char*, long) {}

void XmlRecordReader::Characters(std::string_view text) {
  // Outside a record open_ is empty, so text in the root or a container is dropped.
  if (!open_.empty()) open_.back()->text_.append(text);
}

}  // namespace vesk
