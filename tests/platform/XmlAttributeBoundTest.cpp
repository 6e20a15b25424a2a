// The bound on the attributes of an element: what the scanner counts and passes over, that it
// never passes over what libxml2 reads as a start tag (checked against libxml2 itself), and that a
// load fails with the bound's message before the parser sees such an element.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <vesk/VeskSystem.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/XmlAttributeBound.h"
#include "resources/StringTable.h"

namespace vesk {
namespace {

// A start tag with count attributes a0, a1, ..., each with value in quote.
std::string Tag(int count, const std::string& value = "", char quote = '"') {
  // The value goes in as it is, without escaping, so a caller picks a quote that the value does
  // not hold. Tag(2, "1") gives <r a0="1" a1="1"/>. The numbered names keep the attributes
  // distinct, since a repeated name would itself make the tag malformed.
  std::string tag = "<r";
  for (int i = 0; i < count; ++i) {
    tag += " a" + std::to_string(i) + "=" + quote + value + quote;
  }
  return tag + "/>";
}

// Scans the document in one piece. Scan's result and the message must agree, true going with an
// empty message, so every case that passes through here checks that rule as well.
std::string Failure(std::string_view document) {
  XmlAttributeBound bound;
  const bool within = bound.Scan(document);
  EXPECT_EQ(within, bound.Failure().empty()) << bound.Failure();
  return bound.Failure();
}

std::string At(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

// The expected messages hold the bounds as plain text, and the cases below use counts such as 256
// and 257, so a changed bound has to be followed in both places.
const std::string kElement = "an element with more than 256 attributes";
const std::string kSubset =
    "the document type declaration can add more than 64 attributes to elements";

// text (ASCII, and "\xff" standing for U+FFFF) in UTF-16 with a byte order mark.
std::string Utf16(std::string_view text, bool bigEndian) {
  // The mark comes first, FE FF for big endian and FF FE for little endian.
  std::string out = bigEndian ? "\xfe\xff" : "\xff\xfe";
  for (const char c : text) {
    const char low = c, high = c == '\xff' ? '\xff' : '\0';
    // The braces build a string of exactly two chars, zero bytes included. "<" becomes 00 3C in
    // big endian and 3C 00 in little endian, while "\xff" becomes FF FF in both.
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

struct Case {
  const char* what;
  std::string document;
  std::string failure;  // the whole message; empty when the document is within the bounds
};

void ExpectFailures(const std::vector<Case>& cases) {
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and what is the text
  // that tells which row it was.
  for (const Case& c : cases) EXPECT_EQ(Failure(c.document), c.failure) << c.what;
}

TEST(XmlAttributeBoundTest, CountsTheAttributesOfStartTagsOnly) {
  // Each of the 300 values holds =, a double quote, > and a start tag of its own. A scanner that
  // looked inside a passed-over construct would therefore exceed the bound, and one that ended a
  // tag at the first > would miscount.
  const std::string many = Tag(300, "=\"> <z a=\"1\">", '\'');
  ExpectFailures({
      {"the bound", Tag(256), ""},
      {"one beyond it", Tag(257), At(1, kElement)},
      {"the line of the tag's start", "<x>\n<!-- \n -->\n<r\n" + Tag(257).substr(2),
       At(4, kElement)},
      {"quoted values holding = and >", Tag(256, "a=b>c=") + Tag(256, "=>'=", '"'), ""},
      {"and counted on after them", Tag(257, "a=b>c="), At(1, kElement)},
      {"a comment", "<x><!-- <a b='c'> -- " + many + " --></x>", ""},
      {"a CDATA section", "<x><![CDATA[ ]] " + many + " ]]></x>", ""},
      {"a processing instruction", "<x><?pi ? > " + many + " ?></x>", ""},
      {"the XML declaration",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>" + Tag(256), ""},
      {"end tags", "<x>" + Tag(200) + "</x  ><y>" + Tag(200) + "</y>", ""},
      {"a document type declaration",
       "<!DOCTYPE x SYSTEM \"a=b[>.dtd\" [<!ELEMENT x ANY><!-- " + many + " --><?p " + many +
           " ?><!ATTLIST x a CDATA #IMPLIED>\n<!ENTITY h \"H21 &amp; D21 &#233;\">]>\n<x>" +
           Tag(256) + "</x>",
       ""},
  });
}

// Each document here makes libxml2 2.9 give up a construct and read on as content, where the tag
// is parsed: as slow as any other (measured, 4 times the time for twice the attributes).
TEST(XmlAttributeBoundTest, NeverPassesOverWhatTheParserReadsAsATag) {
  // With 300 attributes the tag is beyond the bound wherever it is read as a tag, so an empty
  // failure in a row below would mean that the scanner had passed over it.
  const std::string tag = Tag(300);
  ExpectFailures({
      {"a control character in a comment", "<x><!-- \x01 " + tag + " --></x>", At(1, kElement)},
      {"U+FFFF in a comment", "<x><!-- \xef\xbf\xbf " + tag + " --></x>", At(1, kElement)},
      {"a control character in a CDATA section", "<x><![CDATA[\x02 " + tag + "]]></x>",
       At(1, kElement)},
      {"a control character in a processing instruction", "<x><?p \x03" + tag + "?></x>",
       At(1, kElement)},
      {"a processing instruction without target", "<x><? " + tag + " ?></x>", At(1, kElement)},
      {"a target libxml2 may refuse", "<x><?\xc3\x97" + tag + " ?></x>", At(1, kElement)},
      {"a target beyond libxml2's names", "<x><?" + std::string(60000, 'p') + tag + "?></x>",
       At(1, kElement)},
      {"a comment beyond libxml2's length",
       "<x><!--" + std::string(11 << 20, 'x') + " " + tag + "--></x>", At(1, kElement)},
      {"\"<\" in a quoted value", "<x><y b=\"" + tag + "\"/></x>", At(1, kElement)},
      {"a control character in a quoted value", "<x><y b=\"\x04\" " + tag + "\"/></x>",
       At(1, kElement)},
      {"a broken XML declaration", "<?xml version=\"1.0\" x\x01>" + tag, At(1, kElement)},
      {"\"<\" in a public identifier", "<!DOCTYPE r PUBLIC \"{" + tag + "\">", At(1, kElement)},
      {"a processing instruction of the internal subset",
       "<!DOCTYPE x [<? ]>\n<x>" + tag + "</x> ?>]><x/>", At(2, kElement)},
      {"\"<\" in a notation's identifier",
       "<!DOCTYPE x [<!NOTATION n PUBLIC \"<?p?>]><x>" + tag + "</x>\">]><x/>", At(1, kElement)},
      {"a document type after the root element", "<x><!DOCTYPE y [" + tag + "]></x>",
       At(1, kElement)},
  });
}

// The internal subset adds attributes through default values and through entities that hold
// start tags; a parameter entity may repeat either.
TEST(XmlAttributeBoundTest, BoundsWhatTheInternalSubsetAdds) {
  // Declares count attributes with default values for the element r. A count of 2 gives <!ATTLIST
  // r d0 CDATA "1" d1 CDATA "1">.
  const auto defaults = [](int count) {
    std::string list = "<!ATTLIST r";
    for (int i = 0; i < count; ++i) list += " d" + std::to_string(i) + " CDATA \"1\"";
    return list + ">";
  };
  std::string characterEntities;
  // A hundred declarations, more than the 64 that may be added, but each holds a single character
  // reference from &#192; to &#291; and no attribute. They must not be counted as if they could
  // add one.
  for (int i = 0; i < 100; ++i) {
    characterEntities +=
        "<!ENTITY c" + std::to_string(i) + " \"&#" + std::to_string(192 + i) + ";\">";
  }
  // Written with character references only, which the entity's declaration replaces.
  std::string escapedTag;
  // Only the equals signs and quotes are replaced, one as a decimal and the other as a hexadecimal
  // reference, so a0='1' becomes a0&#61;&#x27;1&#x27;. No plain equals sign is left for a scanner
  // to count unless it reads references too.
  for (const char c : Tag(30, "1", '\'')) {
    escapedTag += c == '=' ? "&#61;" : c == '\'' ? "&#x27;" : std::string(1, c);
  }
  // An entity's attributes weigh more than one each: a tag of 30 in an entity is refused, though
  // 64 plain defaults pass. The parameter entity declares three defaults. Naming it twice stays
  // within the bound, and naming it more often goes beyond it, although the attribute names are
  // the same each time.
  ExpectFailures({
      {"64 default values", "<!DOCTYPE x [" + defaults(64) + "]><x><r/></x>", ""},
      {"65 default values", "<!DOCTYPE x [" + defaults(65) + "]><x><r/></x>", At(1, kSubset)},
      {"an entity holding a start tag",
       "\n<!DOCTYPE x [<!ENTITY e \"" + Tag(30, "1", '\'') + "\">]><x>&e;</x>", At(2, kSubset)},
      {"and one holding it in character references",
       "<!DOCTYPE x [<!ENTITY e \"" + escapedTag + "\">]><x>&e;</x>", At(1, kSubset)},
      {"a parameter entity named twice",
       "<!DOCTYPE x [<!ENTITY % p \"<!ATTLIST r a CDATA '1' b CDATA '1' c CDATA '1'>\">%p;%p;]>"
       "<x><r/></x>",
       ""},
      {"and named more often",
       "<!DOCTYPE x [<!ENTITY % p \"<!ATTLIST r a CDATA '1' b CDATA '1' c CDATA '1'>\">"
       "%p;%p;%p;%p;%p;%p;%p;%p;%p;%p;]><x><r/></x>",
       At(1, kSubset)},
      {"a hundred character entities", "<!DOCTYPE x [" + characterEntities + "]><x/>", ""},
  });
}

TEST(XmlAttributeBoundTest, ReadsUtf16AndEncodingsThatKeepAscii) {
  // The tag sits exactly at the bound, so whether such a document passes depends on its encoding
  // alone.
  const auto declared = [](const std::string& encoding) {
    return "<?xml version=\"1.0\" encoding='" + encoding + "'?>" + Tag(256);
  };
  // The message repeats the encoding's name as the document spells it.
  const auto refused = [](const std::string& encoding) {
    return At(1, "the encoding \"" + encoding + "\" is not read");
  };
  // Taking two bytes off the UTF-16 text removes its byte order mark, which leaves the scanner
  // only the zero bytes to recognise it by. That document holds a tag of 256 attributes and then
  // one of 257, and the second is the one refused. In UTF-7 and ISO-2022-JP, bytes in the ASCII
  // range can stand for other characters, so markup cannot be found by its bytes. The UCS-4 text
  // gives its length, 12, because it would otherwise end at its first zero byte.
  ExpectFailures({
      {"UTF-16LE", Utf16(Tag(256), false), ""},
      {"UTF-16LE beyond", Utf16(Tag(257), false), At(1, kElement)},
      {"UTF-16BE beyond", Utf16("<x>\n" + Tag(257) + "</x>", true), At(2, kElement)},
      {"UTF-16 without byte order mark", Utf16(declared("UTF-16") + Tag(257), false).substr(2),
       At(1, kElement)},
      {"U+FFFF in a UTF-16 comment", Utf16("<x><!-- \xff " + Tag(257) + " --></x>", false),
       At(1, kElement)},
      {"UTF-8 with byte order mark", "\xef\xbb\xbf" + declared("utf-8"), ""},
      {"Windows-1252", declared("windows-1252"), ""},
      {"ISO-8859-15", declared("ISO-8859-15"), ""},
      {"Shift_JIS", declared("Shift_JIS"), ""},
      {"UTF-7", declared("UTF-7"), refused("UTF-7")},
      {"ISO-2022-JP", declared("ISO-2022-JP"), refused("ISO-2022-JP")},
      {"GB18030, which has U+FFFF", declared("GB18030"), refused("GB18030")},
      {"UTF-16 declaring Latin-1", Utf16(declared("ISO-8859-1"), false), refused("ISO-8859-1")},
      {"UCS-4", std::string("\0\0\0<\0\0\0r\0\0\0>", 12), At(1, "the encoding UCS-4 is not read")},
      {"EBCDIC", "\x4c\x6f\xa7\x94", At(1, "the encoding EBCDIC is not read")},
  });
}

TEST(XmlAttributeBoundTest, PiecesSplitAnywhereGiveTheSameAnswer) {
  const std::string tricky =
      "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE x [<!-- ]> -->"
      "<!ENTITY e \"<y a='&#61;'/>\"><!ATTLIST y b CDATA \"]>\">]>\n<x><!-- <r a=\"1\"> "
      "--><![CDATA["
      "<r a='1'>]]><?p <r a=1> ?>" +
      Tag(3, "'>=", '"') + "</x >\n";
  // For UTF-16 the first three bytes, the UTF-8 byte order mark, are cut off, since Utf16 writes
  // its own mark and takes ASCII only.
  for (const std::string& document :
       {tricky + Tag(256), tricky + Tag(257), Utf16(tricky.substr(3) + Tag(257), true)}) {
    const std::string whole = Failure(document);
    // The range includes both ends, so an empty first piece and an empty last piece are tried too.
    for (size_t split = 0; split <= document.size(); ++split) {
      // A scanner carries its state from piece to piece, so each split needs a new one.
      XmlAttributeBound bound;
      // This result is ignored because the fault may lie in the second piece. If it lies in the
      // first, the second call must still return false and leave the message as it was.
      bound.Scan(std::string_view(document).substr(0, split));
      const bool within = bound.Scan(std::string_view(document).substr(split));
      ASSERT_EQ(bound.Failure(), whole) << "split at " << split;
      ASSERT_EQ(within, whole.empty()) << "split at " << split;
    }
    XmlAttributeBound bytewise;
    // Here every construct of more than one byte is split at each of its bytes at once, which no
    // single split does. Scanning goes on after a failure, and the first message has to stay.
    for (const char c : document) bytewise.Scan(std::string_view(&c, 1));
    EXPECT_EQ(bytewise.Failure(), whole);
  }
  // The loop compares scans only with each other. This fixes the answer itself, so that they
  // cannot all agree on a wrong one.
  EXPECT_EQ(Failure(tricky + Tag(257)), At(4, kElement));
}

// The attribute array libxml2 grew while parsing document (it holds five pointers an attribute,
// defaults included), read whether or not the document is well formed.
int ParserAttributeRoom(const std::string& document) {
  // A context of its own is used because the size of the attribute array is kept there and not in
  // the document. The flags silence messages, as many of the random documents below are malformed.
  xmlParserCtxt* ctxt = xmlNewParserCtxt();
  xmlDoc* doc =
      xmlCtxtReadMemory(ctxt, document.data(), static_cast<int>(document.size()), nullptr, nullptr,
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // Read before the context is freed. For a malformed document doc is null, which xmlFreeDoc
  // accepts.
  const int room = ctxt->maxatts;
  xmlFreeDoc(doc);
  xmlFreeParserCtxt(ctxt);
  return room;
}

// Random documents of the constructs the scanner follows and the faults that make libxml2 give
// them up: whatever the scanner lets through, libxml2 must read no tag of far more attributes than
// the bound.
TEST(XmlAttributeBoundTest, TheParserNeverReadsATagBeyondTheBoundThatWasLetThrough) {
  // The parser's own array for a tag at the bound is the measure, so the test does not depend on
  // how the array grows. At five pointers an attribute, 256 attributes need 1280 and 600 need
  // 3000, a gap wide enough to show even if the array has spare room.
  const int room = ParserAttributeRoom(Tag(kMaxXmlAttributes));
  const std::string tag = Tag(600);
  std::string defaults = "<!ATTLIST r";
  for (int i = 0; i < 600; ++i) defaults += " d" + std::to_string(i) + " CDATA '1'";
  defaults += ">";
  // The second piece is the long tag without its "<r", so that it can follow another opening such
  // as "<r" or "<?p " and become part of it.
  const std::vector<std::string> pieces = {tag,
                                           tag.substr(2),
                                           defaults,
                                           "<!--",
                                           "-->",
                                           "<![CDATA[",
                                           "]]>",
                                           "<?",
                                           "?>",
                                           "<?p ",
                                           "<?xml ",
                                           "<!DOCTYPE r ",
                                           "[",
                                           "]",
                                           ">",
                                           "<!ENTITY e ",
                                           "<!ENTITY % p ",
                                           "%p;",
                                           "&e;",
                                           "<!ATTLIST r a CDATA ",
                                           "<!NOTATION n PUBLIC ",
                                           "SYSTEM ",
                                           "\"",
                                           "'",
                                           "<",
                                           "\x01",
                                           "\xef\xbf\xbf",
                                           "{",
                                           "=",
                                           " ",
                                           "<r",
                                           "</r>",
                                           "<x>",
                                           "</x>",
                                           "/>",
                                           "\n",
                                           "<!",
                                           "<!-",
                                           "<![",
                                           "&#61;",
                                           "&#34;",
                                           "&#37;",
                                           "-",
                                           "?",
                                           "<!ELEMENT r ANY>",
                                           "version=\"1.0\"",
                                           "x"};
  // The fixed seed makes a failure repeatable. The remainder is used below instead of a standard
  // distribution, whose results may differ between library implementations.
  std::mt19937 random(20240615);
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string document;
    // Joins one to ten pieces, as random() % 10 gives 0 to 9. The number is drawn once, when the
    // loop starts.
    for (int n = 1 + random() % 10; n > 0; --n) document += pieces[random() % pieces.size()];
    // A refused document would never reach the parser in a load, so it is counted and not parsed.
    if (!Failure(document).empty()) {
      ++refused;
      continue;
    }
    ASSERT_LE(ParserAttributeRoom(document), room) << document;
  }
  // Without a refusal the rounds would say nothing about the bound, for instance if no long tag
  // had ever been drawn.
  EXPECT_GT(refused, 0);
}

// Through the file manager, as a host loads: a lap data file and an IOF XML result file, each from
// a file and from memory, fail with the bound's message, which names the line.
TEST(XmlAttributeBoundTest, ALoadFailsBeforeTheParserSeesTheElement) {
  const std::string tag = Tag(100000);
  const std::string lapFile =
      "<?xml version=\"1.0\"?>\n<tolvaro version=\"2.00\">" + tag + "</tolvaro>\n";
  const std::string resultFile =
      "<?xml version=\"1.0\"?>\n<ResultList xmlns=\"http://www.orienteering.org/datastandard/3.0\" "
      "iofVersion=\"3.0\">\n\n" +
      tag + "</ResultList>\n";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "vesk_attribute_bound_test";
  // Clears what an earlier run that was cut short may have left.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  struct Load {
    const char* name;
    const std::string& content;
    bool fromMemory;
    std::string reason;  // after "Cannot open the file" and a line break
  };
  const std::string resultPath = (folder / "many.xml").string();
  // The reason differs by format. A lap file's begins with the line, while a result file's begins
  // with the path, or with the bare name when it was loaded from memory.
  const Load loads[] = {
      {"many.tvx", lapFile, false, At(2, kElement)},
      {"many.tvx", lapFile, true, At(2, kElement)},
      {"many.xml", resultFile, false, resultPath + ": " + At(4, kElement)},
      {"many.xml", resultFile, true, "many.xml: " + At(4, kElement)},
  };
  for (const Load& load : loads) {
    // A new system for each load, so that ErrorComment cannot still hold the text of the load
    // before.
    const auto system = clsVeskSystem::Create();
    const std::string path = (folder / load.name).string();
    std::ofstream(path, std::ios::trunc) << load.content;
    // A load from memory gets the bare name and the content, and a load from a file gets the full
    // path and an empty content.
    EXPECT_FALSE(system->FileControl()->LoadLapFile(load.fromMemory ? load.name : path,
                                                    VESK_FILETYPE_AUTODETECT, VESK_LOADMODE_NORMAL,
                                                    load.fromMemory ? load.content : ""));
    // The first part is looked up rather than written out because it depends on the language of
    // the environment the test runs in.
    EXPECT_EQ(system->ErrorComment(), LoadResString(104) + "\r\n" + load.reason)
        << load.name << (load.fromMemory ? " from memory" : " from a file");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vesk
