/*
 * Checks reading, building and saving XML by passing short texts through ParseXmlText,
 * ParseXmlFile, XmlBuilder and WriteFileAtomically. A parse result converts to false on failure
 * and then carries an error, but reading the attributes or children of a parsed document may still
 * throw, so the test of hostile documents accepts either way of refusing. The builder is checked
 * by parsing its own output again. Tests that need files put them under the system's temporary
 * folder and remove them at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/AtomicFile.h"
#include "platform/Xml.h"

namespace vesk {
namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

TEST(XmlTest, ReadsAttributesInOrderAndDropsWhitespace) {
  const auto doc = ParseXmlText(
      "<?xml version=\"1.0\"?>\n<a:root xmlns:a=\"urn:x\">\n  <b z=\"1\" a=\"&amp;&#x41;\"/>\n"
      "  <!-- note -->\n</a:root>");
  ASSERT_TRUE(doc) << doc.error;
  EXPECT_EQ(doc.Root().LocalName(), "root");
  const auto children = doc.Root().Children();
  ASSERT_EQ(children.size(), 2u);
  const auto attributes = children[0].Attributes();
  ASSERT_EQ(attributes.size(), 2u);
  EXPECT_EQ(attributes[0].first, "z");
  EXPECT_EQ(attributes[1].second, "&A");
  EXPECT_FALSE(children[1].IsElement());
  EXPECT_STREQ(children[1].KindName(), "comment");
  EXPECT_EQ(children[1].Line(), 4);
}

TEST(XmlTest, RefusesHostileDocuments) {
  const std::string secret = TempPath("vesk_xml_secret.txt");
  std::ofstream(secret) << "SECRET";
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
  // Entity a holds ten letters, and each of the ten entities b to k names the one before it ten
  // times. Fully expanded, k would be 10 to the power of 11 characters, far more than memory
  // should ever be asked to hold.
  for (char c = 'b'; c <= 'k'; ++c) {
    laughs += std::string("<!ENTITY ") + c + " \"";
    for (int i = 0; i < 10; ++i) laughs += std::string("&") + static_cast<char>(c - 1) + ";";
    laughs += "\">";
  }
  const std::string external = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"file://" +
                               secret + "\">]><r>&e;</r>";
  struct Case {
    std::string name, text;
  };
  const Case cases[] = {
      {"malformed", "<r><x></r>"},
      {"empty", ""},
      {"billion laughs in an attribute", laughs + "]><r v=\"&k;\"/>"},
      {"billion laughs in content", laughs + "]><r>&k;</r>"},
      {"external entity", external},
      {"invalid against its own DTD", "<!DOCTYPE r [<!ELEMENT r EMPTY>]><r><x/></r>"},
  };
  for (const Case& c : cases) {
    std::string read;
    try {
      const auto doc = ParseXmlText(c.text);
      // A document may parse and be refused only when its values are read, so the children and
      // attributes are visited before it counts as parsed.
      if (doc) {
        for (const auto& child : doc.Root().Children()) (void)child.Attributes();
        (void)doc.Root().Attributes();
        read = "parsed";
      } else {
        EXPECT_FALSE(FormatFault(doc.error).empty()) << c.name;
      }
    } catch (const std::runtime_error& e) {
      // The message is kept in read so that the search below also covers it: the secret must not
      // leak through an error text either.
      read = e.what();
    }
    EXPECT_EQ(read.find("SECRET"), std::string::npos) << c.name;
    EXPECT_NE(read, "parsed") << c.name;
  }
  std::filesystem::remove(secret);
}

TEST(XmlTest, ErrorsNameTheLine) {
  const auto doc = ParseXmlText("<r>\n<a>\n</r>");
  ASSERT_FALSE(doc);
  EXPECT_NE(FormatFault(doc.error).find("line 3"), std::string::npos) << doc.error;
  const auto missing = ParseXmlFile(TempPath("vesk_no_such_file.tvx"));
  EXPECT_FALSE(missing);
  EXPECT_FALSE(FormatFault(missing.error).empty());
}

TEST(XmlTest, BuildsAndRoundTripsUtf8) {
  XmlBuilder builder("tolvaro");
  xmlNode* child = builder.AppendElement(builder.Root(), "class");
  // The value mixes full-width letters and kanji with the characters that need escaping in an
  // attribute, so the round trip checks both encoding and escaping.
  builder.SetAttribute(child, "name", "Ｍ２１ <&\"> 山田");
  const std::string text = builder.ToText();
  // Searching backwards from position 0 can only match at the start, which makes this a test of
  // the beginning of the text.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
  const auto doc = ParseXmlText(text);
  ASSERT_TRUE(doc) << doc.error;
  std::string value;
  ASSERT_TRUE(doc.Root().Children()[0].Attribute("name", value));
  EXPECT_EQ(value, "Ｍ２１ <&\"> 山田");
}

TEST(XmlTest, ParserMessagesNeverReachTheErrorStream) {
  // Conversion errors of a declared encoding are raised without a parser context.
  ::testing::internal::CaptureStderr();
  const auto doc =
      ParseXmlText("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a b=\"\x82\xff\xff\x82\"/>");
  // The capture ends before the checks, so that a failing check still prints to the real error
  // stream.
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(doc);
  EXPECT_FALSE(FormatFault(doc.error).empty());
  EXPECT_EQ(printed, "");
}

TEST(AtomicFileTest, ReplacesCompletelyOrLeavesTheTargetAlone) {
  const std::string folder = TempPath("vesk_atomic_test");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string target = folder + "/out.tvx";
  Fault error;
  ASSERT_TRUE(WriteFileAtomically(target, "first", error)) << error;
  ASSERT_TRUE(WriteFileAtomically(target, "second", error)) << error;
  std::ifstream in(target);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "second");
  EXPECT_FALSE(WriteFileAtomically(folder, "x", error));  // a folder as the target
  EXPECT_FALSE(WriteFileAtomically(folder + "/missing/out.tvx", "x", error));
  EXPECT_NE(FormatFault(error).find("missing"), std::string::npos) << error;
  // The folder holds out.tvx alone, after two writes that succeeded and two that failed, so
  // neither outcome leaves anything else there.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vesk
