// Bounds the attributes that an XML document's elements may carry before libxml2 sees it: a
// streaming scanner of the document's bytes that counts the attributes of every start tag (its "="
// signs outside quoted values) and refuses the document when one tag has more than
// kMaxXmlAttributes. Every document that enters the parser goes through one (XmlFileInput's read
// callback, and the memory texts of ParseXmlText and StreamXmlText), so refusal is one more parse
// failure, with a message naming the line.
//
// Why: libxml2 2.9 compares each attribute of a start tag with every one before it, so a tag's
// cost grows with the square of its attributes; 160,000 attributes on one element (1.6 MB) take
// over two minutes to parse. Our lap data files carry at most about ten attributes per element and
// IOF XML fewer.
//
// The scanner passes over comments, CDATA sections, processing instructions, the XML declaration,
// end tags, the document type declaration and quoted values, so that what they hold never counts.
// It never passes over what libxml2 may read as a start tag: libxml2 gives up such a construct
// where it finds a forbidden character (XmlCharacterReader.h), a name or a length beyond its
// limits, or a "<" inside a quoted value, and parses on from there as content; the scanner does
// the same, or stops passing over sooner, and counts rather than skips where in doubt. (The
// XML declaration is the exception: libxml2 ends it, broken or not, at its first ">".)
//
// A document's own document type declaration (its internal subset) can give elements attributes
// too: the default values of its attribute lists join every element of that name, and its entities
// may hold start tags, which libxml2 parses where they are named. The scanner does not parse
// declarations; it counts in the subset what such attributes are made of (each value of an
// attribute list; each "=", quote and character reference to "=", a quote, "&" or "%" in an
// entity's value; each "=" anywhere else) once, and once more for each parameter entity reference,
// which may repeat any of it, and refuses the document beyond kMaxXmlSubsetAttributeMarks.
//
// The encodings read are UTF-8, UTF-16 and those that keep ASCII as it is (ISO-8859, Windows code
// pages, Shift_JIS, EUC, GBK, Big5, KOI8); a document in or declaring any other encoding is
// refused, since its markup cannot be told from its bytes.
//
// Cost: linear in the input, a few operations a byte, no allocation but the failure message.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/XmlCharacterReader.h"
#include "text/Fault.h"

namespace vesk {

// The most attributes one start tag may carry: far above what our files need, and low enough that
// a tag of this many costs libxml2 little (its cost per byte of the tag grows with the bound).
inline constexpr int kMaxXmlAttributes = 256;

// The most that a document's internal subset may count (see above). Default values cost libxml2
// their square at every element they join, however short that element's tag, so this bound is
// smaller than an element's: a megabyte of "<r/>" with 64 defaults parses in 0.75 s instead of
// 0.2 s, with 256 in 8.5 s.
inline constexpr int kMaxXmlSubsetAttributeMarks = 64;

// How far the scanner passes over one comment, CDATA section, processing instruction or quoted
// value before it reads on as if it had ended. libxml2 gives up these at 10,000,000 bytes of
// UTF-8 and parses on as content; 1 MiB of bytes or UTF-16 units is at most 3 MiB of UTF-8.
inline constexpr int64_t kMaxXmlPassedOverCharacters = int64_t{1} << 20;

// How long a processing instruction's target may be before the scanner reads on as content:
// libxml2 refuses names beyond 50,000 characters and parses on after them.
inline constexpr int64_t kMaxXmlTargetCharacters = 1000;

class XmlAttributeBound {
 public:
  // Scans bytes, the next piece of the document (pieces may end anywhere). False once the document
  // is refused, and from then on.
  bool Scan(std::string_view bytes);

  // Why the document is refused, at its line ("an element with more than 256 attributes" at line
  // 7); Message empty while it is not.
  const Fault& Refusal() const { return failure_; }
  // The same as text ("line 7: an element with more than 256 attributes"); empty while it is not.
  std::string Failure() const { return Refused() ? FormatFault(failure_) : std::string(); }
  bool Refused() const { return !failure_.Message.empty(); }

 private:
  enum class State : uint8_t {
    kText,         // character data, the prolog or the epilog
    kLess,         // after "<"
    kStartTag,     // a start tag outside its quoted values
    kValue,        // a quoted value of a start tag
    kEndTag,       // an end tag
    kBang,         // after "<!"
    kKeyword,      // matching a keyword after "<!" ("--", "[CDATA[", "DOCTYPE")
    kComment,      // after "<!--"
    kCData,        // after "<![CDATA["
    kTarget,       // a processing instruction's target
    kPi,           // the rest of a processing instruction
    kDeclaration,  // the XML declaration
    kDoctype,      // the document type declaration outside its internal subset
    kSubset,       // the internal subset between declarations
    kMarkupDecl,   // a markup declaration of the internal subset
    kLiteral,      // a quoted literal of the document type declaration
  };
  enum class DeclKind : uint8_t { kOther, kEntity, kAttlist };

  void Step(int c);
  void Enter(State state);
  // Where libxml2 reads on when it gives up a construct: the internal subset inside it, content
  // elsewhere.
  State Container() const { return inSubset_ ? State::kSubset : State::kText; }
  // Leaves a construct as libxml2 gives it up, and reads c from there.
  void GiveUp(int c);
  // Counts a character of a construct passed over; true when libxml2 may have given it up.
  bool PassedOverTooFar(int64_t limit) { return ++run_ > limit; }

  void OpenTag();
  void StartKeyword(const char* keyword, State matched);
  void StartMarkupDecl();
  void StepDeclaration(int c);
  void CheckEncoding();
  void StepDeclName(int c);
  void StepLiteral(int c);
  void StepCharacterReference(int c);
  void AddSubsetMarks(int64_t marks, int64_t references);
  // Refuses the document for the first fault found; the failure is what marks it refused.
  void Refuse(long line, const std::string& what);

  XmlCharacterReader reader_;
  State state_ = State::kText;
  Fault failure_;
  long line_ = 1;
  int64_t index_ = 0;  // of the character being scanned, from the document's start
  int64_t run_ = 0;    // characters in the present state

  // The start tag or markup that began at the last "<".
  long tagLine_ = 1;
  int64_t tagIndex_ = 0;
  int attributes_ = 0;
  int quote_ = 0;
  const char* keyword_ = nullptr;
  int keywordAt_ = 0;
  State keywordState_ = State::kText;
  int dashes_ = 0;         // of a comment's end
  int brackets_ = 0;       // of a CDATA section's end
  bool question_ = false;  // of a processing instruction's end
  bool targetIsXml_ = false;

  bool sawElement_ = false;
  bool sawDoctype_ = false;

  // The XML declaration's encoding: matching "encoding", its "=", its quote and its name.
  enum class EncodingPart : uint8_t { kKeyword, kEquals, kQuote, kName };
  EncodingPart encodingPart_ = EncodingPart::kKeyword;
  int encodingAt_ = 0;
  int encodingQuote_ = 0;
  std::array<char, 40> encoding_{};
  size_t encodingLength_ = 0;

  // The internal subset.
  bool inSubset_ = false;
  long doctypeLine_ = 1;
  DeclKind declKind_ = DeclKind::kOther;
  std::array<char, 7> declName_{};
  size_t declNameLength_ = 0;
  int64_t subsetMarks_ = 0;
  int64_t subsetReferences_ = 0;
  // A character reference in an entity's value: after "&", after "&#", its digits.
  enum class Reference : uint8_t { kNone, kAmpersand, kHash, kDigits };
  Reference reference_ = Reference::kNone;
  bool referenceHex_ = false;
  uint32_t referenceValue_ = 0;
};

}  // namespace vesk
