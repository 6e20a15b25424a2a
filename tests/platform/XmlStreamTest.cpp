#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/XmlRecord.h"
#include "platform/XmlStream.h"

namespace vesk {
namespace {

// Writes the events as text: "<name@line a=v>", "</>", "[kind@line]", and before an element's end
// "{text}", its text without whitespace (which the tree drops between elements).
class EventText final : public XmlEventHandler {
 public:
  void StartElement(const XmlStartTag& tag) override {
    text += "<" + std::string(tag.LocalName()) + "@" + std::to_string(tag.Line());
    for (const XmlAttribute& a : tag.Attributes()) {
      text += " " + std::string(a.name) + "=" + std::string(a.value);
    }
    text += ">";
    characters.emplace_back();
  }
  void EndElement() override {
    if (!characters.back().empty()) text += "{" + characters.back() + "}";
    characters.pop_back();
    text += "</>";
  }
  void Characters(std::string_view piece) override {
    for (const char c : piece) {
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') characters.back() += c;
    }
  }
  void OtherNode(const char* kind, long line) override {
    text += "[" + std::string(kind) + "@" + std::to_string(line) + "]";
  }
  std::string text;
  std::vector<std::string> characters;
};

std::string Stream(const std::string& document) {
  EventText events;
  Fault error;
  if (!StreamXmlText(document, events, error)) return "error: " + FormatFault(error);
  return events.text;
}

// A document type declaration with an internal subset or an external identifier sends a document
// through the validated tree instead of the stream; both must hand on the same events, so that
// every document reads alike either way. One that only names the root keeps the stream.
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
    EXPECT_EQ(streamed,
              Stream(std::string("<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"r.dtd\">") + body))
        << body;
  }
  EXPECT_EQ(Stream("<r>\n<!-- a -->x<c/></r>"), "<r@1>[comment@2][text@2]<c@2></>{x}</>");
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
    Fault error;
    EXPECT_FALSE(StreamXmlText(c.text, events, error)) << c.name;
    EXPECT_NE(FormatFault(error).find(c.errorPart), std::string::npos) << c.name << ": " << error;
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
  Fault error;
  EXPECT_THROW(StreamXmlText("<r><a/><b/><c/></r>", refuser, error), std::length_error);
  EXPECT_EQ(refuser.elements, 2);
}

// Records come whole, with their attributes, texts and children; the elements around them as
// containers; a record beyond its element bound ends the read, naming its line.
TEST(XmlRecordTest, HandsOverRecordsWhole) {
  class Records final : public XmlRecordReader {
   public:
    Records() : XmlRecordReader(4) {}
    std::string text;

   private:
    void OnRoot(const XmlStartTag& root) override { text += std::string(root.LocalName()) + ":"; }
    bool IsRecord(const XmlStartTag& tag, size_t depth) override {
      return depth > 2 || tag.LocalName() != "class";
    }
    void OnContainerStart(const XmlStartTag& tag, size_t) override {
      text += " [" + std::string(tag.LocalName());
    }
    void OnContainerEnd(size_t) override { text += " ]"; }
    void OnRecord(const XmlElement& record, size_t depth) override {
      std::string id;
      record.Attribute("id", id);
      text += " " + std::string(record.LocalName()) + "@" + std::to_string(record.Line()) + "/" +
              std::to_string(depth) + " " + id;
      for (const XmlElement& child : record.Children()) {
        text += " " + std::string(child.LocalName()) + "=" + child.Text();
      }
    }
  };
  Records records;
  Fault error;
  ASSERT_TRUE(StreamXmlText(
      "<list><event id=\"e\"><name>Cup &amp; <![CDATA[<b>]]></name></event>\n"
      "<class><runner id=\"1\"><name>Anna</name><time>61</time></runner>\n<runner/></class></list>",
      records, error))
      << error;
  EXPECT_EQ(records.text,
            "list: event@1/2 e name=Cup & <b> [class runner@2/3 1 name=Anna time=61 runner@3/3  ]");
  Records bounded;
  try {
    StreamXmlText("<list>\n<event><a/><b/><c/><d/></event></list>", bounded, error);
    ADD_FAILURE() << "a record beyond its bound was read";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "line 2: a <event> of more than 4 elements");
  }
}

}  // namespace
}  // namespace vesk
