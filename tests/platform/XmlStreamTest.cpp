#include <gtest/gtest.h>

#include <string>

#include "platform/XmlStream.h"

namespace vesk {
namespace {

// Writes the events as text: "<name@line a=v>", "</>", "[kind@line]".
class EventText final : public XmlEventHandler {
 public:
  void StartElement(const XmlStartTag& tag) override {
    text += "<" + std::string(tag.LocalName()) + "@" + std::to_string(tag.Line());
    for (const XmlAttribute& a : tag.Attributes()) {
      text += " " + std::string(a.name) + "=" + std::string(a.value);
    }
    text += ">";
  }
  void EndElement() override { text += "</>"; }
  void OtherNode(const char* kind, long line) override {
    text += "[" + std::string(kind) + "@" + std::to_string(line) + "]";
  }
  std::string text;
};

std::string Stream(const std::string& document) {
  EventText events;
  std::string error;
  if (!StreamXmlText(document, events, error)) return "error: " + error;
  return events.text;
}

// A document type declaration sends a document through the validated tree instead of the stream;
// both must hand on the same events, so that every document reads alike either way.
TEST(XmlStreamTest, StreamsTheEventsTheTreeWouldGive) {
  const char* cases[] = {
      "<r a=\"1\" b=\"&amp;&#x41;&lt;\">\n  <c/>\n  <!-- note -->\n</r>",
      "<r>\n  text\n  <c/>more<![CDATA[x]]><![CDATA[y]]>  <![CDATA[z]]><?pi data?></r>",
      "<r>\n<c>\n</c><![CDATA[\nx]]>\n<d/>\n\n<![CDATA[y]]></r>",
      "<r xmlns:n=\"urn:x\"><n:c n:a=\"1\" q:b=\"2\"/><q:d/></r>",  // q is bound to nothing
      "<r>&#32;\t<c/>&#65;</r>",
  };
  for (const char* body : cases) {
    const std::string streamed = Stream(std::string("<?xml version=\"1.0\"?>") + body);
    EXPECT_EQ(streamed.rfind("error", 0), std::string::npos) << body << ": " << streamed;
    EXPECT_EQ(streamed, Stream(std::string("<?xml version=\"1.0\"?><!DOCTYPE r>") + body)) << body;
  }
  EXPECT_EQ(Stream("<r>\n<!-- a -->x<c/></r>"), "<r@1>[comment@2][text@2]<c@2></></>");
}

TEST(XmlStreamTest, RefusesWhatTheTreeRefuses) {
  struct Case {
    const char* name;
    std::string text;
    const char* errorPart;
  };
  const Case cases[] = {
      {"malformed", "<r>\n<a>\n</r>", "line 3"},
      {"empty", "", ""},
      {"undeclared entity", "<r a=\"&e;\"/>", "line 1"},
      {"invalid against its own DTD", "<!DOCTYPE r [<!ELEMENT r EMPTY>]><r><x/></r>",
       "document type declaration"},
  };
  for (const Case& c : cases) {
    EventText events;
    std::string error;
    EXPECT_FALSE(StreamXmlText(c.text, events, error)) << c.name;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
  }
}

TEST(XmlStreamTest, WhatTheHandlerThrowsEndsTheRead) {
  class Refuser final : public XmlEventHandler {
   public:
    void StartElement(const XmlStartTag&) override {
      if (++elements == 2) throw std::length_error("enough");
    }
    void EndElement() override {}
    void OtherNode(const char*, long) override {}
    int elements = 0;
  } refuser;
  std::string error;
  EXPECT_THROW(StreamXmlText("<r><a/><b/><c/></r>", refuser, error), std::length_error);
  EXPECT_EQ(refuser.elements, 2);
}

}  // namespace
}  // namespace vesk
