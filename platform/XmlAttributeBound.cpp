/*
 * Runs a state machine over a document's characters to refuse one whose start tags or internal
 * subset could give an element too many attributes. Scan feeds bytes to reader_, whose callback
 * hands characters to Step; Step acts by state_ and moves on through Enter, often replaying the
 * same character in the new state. The whole position is kept in members, so the pieces of one
 * document must go to one object, in order. Subset counts meet in AddSubsetMarks and refusals in
 * Refuse, which keeps the first; a filled failure_ then makes Scan return false.
 */
#include "platform/XmlAttributeBound.h"

#include <algorithm>
#include <cstring>

#include "platform/XmlInput.h"

namespace vesk {
namespace {

constexpr int kForbidden = XmlCharacterReader::kForbidden;

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsQuote(int c) { return c == '"' || c == '\''; }
bool IsAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// The first character of a name as libxml2 surely takes it. A name that starts otherwise is read
// as content, which counts more, never less.
bool IsNameStart(int c) { return IsAsciiLetter(c) || c == '_' || c == ':'; }
bool IsNameCharacter(int c) {
  return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.' || c == XmlCharacterReader::kOther;
}

}  // namespace

bool XmlAttributeBound::Scan(std::string_view bytes) {
  if (Refused()) return false;
  reader_.Read(bytes, [this](int c) {
    if (Refused()) return;
    // line_ moves before Step and index_ after it, so during Step index_ is the zero-based
    // position of c. The test for the XML declaration relies on this: a "<" that opens the
    // document has index 0.
    if (c == '\n') ++line_;
    Step(c);
    ++index_;
  });
  if (!reader_.Readable() && !Refused()) {
    Refuse(1, std::string("the encoding ") + reader_.FormName() + " is not read");
  }
  return !Refused();
}

// Resets the counters that belong to one stay in a state. attributes_ is left alone because
// kStartTag is entered again after each quoted value: <a b="1" c="2"> enters it three times and
// must still count 2.
void XmlAttributeBound::Enter(State state) {
  state_ = state;
  run_ = 0;
  dashes_ = 0;
  brackets_ = 0;
  question_ = false;
}

// Replays c because it may be the "<" of a tag. Container() is kText or kSubset, and neither gives
// up, so this cannot recurse further.
void XmlAttributeBound::GiveUp(int c) {
  Enter(Container());
  Step(c);
}

void XmlAttributeBound::OpenTag() {
  tagLine_ = line_;
  tagIndex_ = index_;
  Enter(State::kLess);
}

// Consumes nothing: the caller still has to Step the character that starts the keyword. keyword_
// keeps the pointer, so the text must outlive the match, as a string literal does.
void XmlAttributeBound::StartKeyword(const char* keyword, State matched) {
  keyword_ = keyword;
  keywordAt_ = 0;
  keywordState_ = matched;
  Enter(State::kKeyword);
}

void XmlAttributeBound::StartMarkupDecl() {
  declKind_ = DeclKind::kOther;
  declNameLength_ = 0;
  Enter(State::kMarkupDecl);
}

void XmlAttributeBound::Step(int c) {
  switch (state_) {
    case State::kText:
      if (c == '<') OpenTag();
      return;

    case State::kLess:
      if (c == '!') {
        Enter(State::kBang);
      } else if (c == '?') {
        targetIsXml_ = true;
        Enter(State::kTarget);
      } else if (c == '/') {
        // A tag ends the internal subset for the scanner. From here Container() yields kText, so
        // later comments and instructions return to content.
        inSubset_ = false;
        Enter(State::kEndTag);
      } else {
        // Whatever follows, libxml2 tries a start tag here.
        inSubset_ = false;
        sawElement_ = true;
        attributes_ = 0;
        Enter(State::kStartTag);
        // The character after "<" may itself matter to the tag: in "<>" it ends the tag at once.
        Step(c);
      }
      return;

    case State::kStartTag:
      if (c == '=') {
        // The 256th "=" passes and the 257th refuses. A stray "=" counts like one that has a
        // value.
        if (++attributes_ > kMaxXmlAttributes) {
          Refuse(tagLine_,
                 "an element with more than " + std::to_string(kMaxXmlAttributes) + " attributes");
        }
      } else if (IsQuote(c)) {
        quote_ = c;
        Enter(State::kValue);
      } else if (c == '<') {
        OpenTag();
      } else if (c == '>' || c == kForbidden) {
        Enter(State::kText);
      }
      return;

    case State::kValue:
      if (c == quote_) {
        Enter(State::kStartTag);
      } else if (c == '<') {
        // Tested ahead of the length limit, so a tag opening inside an unclosed value starts its
        // own count.
        OpenTag();  // libxml2 ends the value and the tag here, and reads a tag from this "<"
      } else if (c == kForbidden || PassedOverTooFar(kMaxXmlPassedOverCharacters)) {
        GiveUp(c);
      }
      return;

    case State::kEndTag:
      if (c == '<') {
        OpenTag();
      } else if (c == '>' || c == kForbidden) {
        Enter(State::kText);
      }
      return;

    case State::kBang:
      if (c == '-') {
        StartKeyword("--", State::kComment);
      } else if (inSubset_) {
        // Inside the subset, "<!" followed by anything but "-" is taken as a declaration, "<!["
        // included.
        StartMarkupDecl();
      } else if (c == '[') {
        StartKeyword("[CDATA[", State::kCData);
      } else if (c == 'D' && !sawElement_ && !sawDoctype_) {
        // A DOCTYPE is matched at most once and before the first start tag; a later one is read as
        // content.
        StartKeyword("DOCTYPE", State::kDoctype);
      } else {
        Enter(State::kText);  // libxml2 tries a start tag, fails, and reads on as content
      }
      // Replays c in the state just chosen, so that "--" matches its first dash here and a
      // declaration gets the first letter of its name.
      Step(c);
      return;

    case State::kKeyword:
      if (c != keyword_[keywordAt_]) {
        // Not the keyword: as after "<!" with anything else.
        if (inSubset_) {
          StartMarkupDecl();
        } else {
          Enter(State::kText);
        }
        // The character that broke the match may open a tag: in "<!DOC<a" the "<" is read again as
        // content.
        Step(c);
      } else if (keyword_[++keywordAt_] == '\0') {
        if (keywordState_ == State::kDoctype) {
          sawDoctype_ = true;
          doctypeLine_ = tagLine_;
        }
        Enter(keywordState_);
      }
      return;

    case State::kComment:
      if (c == kForbidden || PassedOverTooFar(kMaxXmlPassedOverCharacters)) {
        GiveUp(c);
      } else if (c == '>' && dashes_ >= 2) {
        // Enter cleared dashes_, so the dashes of "<!--" do not help to close it: "<!-->" stays
        // open, while "<!---->" ends.
        Enter(Container());
      } else {
        dashes_ = c == '-' ? dashes_ + 1 : 0;
      }
      return;

    case State::kCData:
      if (c == kForbidden || PassedOverTooFar(kMaxXmlPassedOverCharacters)) {
        GiveUp(c);
      } else if (c == '>' && brackets_ >= 2) {
        Enter(State::kText);
      } else {
        brackets_ = c == ']' ? brackets_ + 1 : 0;
      }
      return;

    case State::kTarget: {
      // Copied first, because PassedOverTooFar raises run_ below while the tests need the position
      // of c within the target.
      const int64_t length = run_;
      if (length == 0 ? IsNameStart(c) : IsNameCharacter(c)) {
        // A fourth name character clears the flag, so "xml-stylesheet" is an ordinary instruction.
        targetIsXml_ = targetIsXml_ && length < 3 && c == "xml"[length];
        if (PassedOverTooFar(kMaxXmlTargetCharacters)) GiveUp(c);
      } else if (length == 0) {
        GiveUp(c);  // no target: libxml2 reads on as content after "<?"
      } else if (targetIsXml_ && length == 3 && tagIndex_ == 0 && IsBlank(c)) {
        encodingPart_ = EncodingPart::kKeyword;
        encodingAt_ = 0;
        Enter(State::kDeclaration);
      } else {
        Enter(State::kPi);
        // c may be the "?" of the end: for "<?a?>" kPi must see it, or the ">" after it would not
        // close the instruction.
        Step(c);
      }
      return;
    }

    case State::kPi:
      if (c == kForbidden || PassedOverTooFar(kMaxXmlPassedOverCharacters)) {
        GiveUp(c);
      } else if (c == '>' && question_) {
        Enter(Container());
      } else {
        question_ = c == '?';
      }
      return;

    case State::kDeclaration:
      // libxml2 ends even a broken declaration at its first ">", whatever comes before it.
      if (c == '>') {
        Enter(State::kText);
      } else {
        StepDeclaration(c);
      }
      return;

    case State::kDoctype:
      if (c == '[') {
        inSubset_ = true;
        Enter(State::kSubset);
      } else if (IsQuote(c)) {
        quote_ = c;
        Enter(State::kLiteral);
      } else if (c == '<') {
        OpenTag();  // a broken declaration: libxml2 reads the root element from here
      } else if (c == '>' || c == kForbidden) {
        Enter(State::kText);
      }
      return;

    case State::kSubset:
      if (c == ']') {
        inSubset_ = false;
        // Goes to content and not back to kDoctype, so the ">" that closes the declaration is read
        // as plain text.
        Enter(State::kText);
      } else if (c == '<') {
        OpenTag();
      } else if (c == '%') {
        AddSubsetMarks(0, 1);
      } else if (c == '=' || c == '&' || IsQuote(c)) {
        AddSubsetMarks(1, 0);
      }
      return;

    case State::kMarkupDecl:
      StepDeclName(c);
      if (c == '>') {
        Enter(State::kSubset);
      } else if (IsQuote(c)) {
        quote_ = c;
        // Drops a reference left unfinished in an earlier literal, so its digits cannot run on
        // into this one.
        reference_ = Reference::kNone;
        // Counted at the opening quote; kLiteral takes the closing one, so "1" is one mark, plus
        // one for each "=" inside.
        if (declKind_ == DeclKind::kAttlist) AddSubsetMarks(1, 0);  // a default value
        Enter(State::kLiteral);
      } else if (c == '<') {
        OpenTag();
      } else if (c == '%') {
        AddSubsetMarks(0, 1);
      } else if (c == '=' || c == '&') {
        AddSubsetMarks(1, 0);
      } else if (c == kForbidden) {
        Enter(State::kSubset);
      }
      return;

    case State::kLiteral:
      if (c == quote_) {
        Enter(inSubset_ ? State::kMarkupDecl : State::kDoctype);
      } else if (c == kForbidden || PassedOverTooFar(kMaxXmlPassedOverCharacters)) {
        GiveUp(c);
      } else if (c == '<' && !(inSubset_ && declKind_ == DeclKind::kEntity)) {
        OpenTag();  // only an entity's value holds markup; libxml2 gives up any other literal here
      } else if (inSubset_) {
        StepLiteral(c);
      }
      return;
  }
}

void XmlAttributeBound::StepDeclaration(int c) {
  static constexpr char kKeyword[] = "encoding";
  // Looks for the keyword again from c, which may be its "e". The keyword part never restarts, so
  // the recursion is one level deep.
  const auto restart = [this, c] {
    encodingPart_ = EncodingPart::kKeyword;
    encodingAt_ = 0;
    StepDeclaration(c);
  };
  switch (encodingPart_) {
    case EncodingPart::kKeyword:
      // No letter of "encoding" but its first starts it, so a failed match restarts at most there.
      encodingAt_ = c == kKeyword[encodingAt_] ? encodingAt_ + 1 : (c == 'e' ? 1 : 0);
      // In version="1.0" the "e" sets encodingAt_ to 1 and the "r" puts it back to 0; after the
      // full "encoding" the terminating zero is reached.
      if (kKeyword[encodingAt_] == '\0') encodingPart_ = EncodingPart::kEquals;
      return;
    case EncodingPart::kEquals:
      if (c == '=') {
        encodingPart_ = EncodingPart::kQuote;
      } else if (!IsBlank(c)) {
        restart();
      }
      return;
    case EncodingPart::kQuote:
      if (IsQuote(c)) {
        encodingQuote_ = c;
        encodingLength_ = 0;
        encodingPart_ = EncodingPart::kName;
      } else if (!IsBlank(c)) {
        restart();
      }
      return;
    case EncodingPart::kName: {
      if (c == encodingQuote_ && encodingLength_ > 0) {
        CheckEncoding();
        // The search goes on after an accepted name, so a second encoding in the same declaration
        // is checked too.
        encodingPart_ = EncodingPart::kKeyword;
        encodingAt_ = 0;
        return;
      }
      // libxml2's encoding names: a letter, then letters, digits, ".", "_" and "-".
      const bool inName = IsAsciiLetter(c) ||
                          (encodingLength_ > 0 && (IsDigit(c) || c == '.' || c == '_' || c == '-'));
      if (!inName) {
        restart();  // a malformed name, which libxml2 does not switch to
        return;
      }
      // Characters beyond the array are dropped but still counted, which lets CheckEncoding refuse
      // an overlong name instead of judging its first 40 characters.
      if (encodingLength_ < encoding_.size()) encoding_[encodingLength_] = static_cast<char>(c);
      ++encodingLength_;
      return;
    }
  }
}

void XmlAttributeBound::CheckEncoding() {
  const std::string_view name(encoding_.data(), std::min(encodingLength_, encoding_.size()));
  if (encodingLength_ <= encoding_.size() && reader_.ReadsDeclaredEncoding(name)) return;
  Refuse(tagLine_, "the encoding \"" + std::string(name) + "\" is not read");
}

void XmlAttributeBound::StepDeclName(int c) {
  if (declNameLength_ >= declName_.size()) return;
  // Values outside ASCII are stored as zero; a plain cast would cut 0x145 to 0x45, an "E", and
  // could fake a keyword.
  declName_[declNameLength_++] = c > 0 && c < 0x80 ? static_cast<char>(c) : '\0';
  // libxml2 tells declarations by these prefixes alone.
  if (declNameLength_ == 6 && std::memcmp(declName_.data(), "ENTITY", 6) == 0) {
    declKind_ = DeclKind::kEntity;
  } else if (declNameLength_ == 7 && std::memcmp(declName_.data(), "ATTLIST", 7) == 0) {
    declKind_ = DeclKind::kAttlist;
  }
}

void XmlAttributeBound::StepLiteral(int c) {
  if (c == '=') {
    AddSubsetMarks(1, 0);
  } else if (c == '%') {
    // An entity's "%" counts as a repeat of the whole subset, since the text it names may hold any
    // of the marks.
    AddSubsetMarks(0, 1);
  } else if (declKind_ == DeclKind::kEntity && IsQuote(c)) {
    AddSubsetMarks(1, 0);  // the value of a parameter entity may declare default values
  }
  if (declKind_ == DeclKind::kEntity) StepCharacterReference(c);
}

void XmlAttributeBound::StepCharacterReference(int c) {
  // An entity's value has its character references replaced where it is declared, so they may
  // make any of the characters counted above.
  switch (reference_) {
    case Reference::kNone:
      break;
    case Reference::kAmpersand:
      // Unless "#" follows, the reference is dropped and c goes on to the last test, so in
      // "&&#61;" the second "&" starts a new one.
      reference_ = Reference::kNone;
      if (c == '#') {
        reference_ = Reference::kHash;
        referenceValue_ = 0;
        referenceHex_ = false;
        return;
      }
      break;
    case Reference::kHash:
      reference_ = Reference::kDigits;
      if (c == 'x') {
        referenceHex_ = true;
        return;
      }
      [[fallthrough]];
    case Reference::kDigits: {
      if (c == ';') {
        reference_ = Reference::kNone;
        // "&#61;" builds 6, then 61, which is "=" and adds a mark; "&#x25;" builds 2, then 37,
        // which is "%" and adds a reference.
        if (referenceValue_ == '%') {
          AddSubsetMarks(0, 1);
        } else if (referenceValue_ == '=' || referenceValue_ == '&' || referenceValue_ == '"' ||
                   referenceValue_ == '\'') {
          AddSubsetMarks(1, 0);
        }
        return;
      }
      int digit = -1;
      if (IsDigit(c)) {
        digit = c - '0';
      } else if (referenceHex_ && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
        // Setting bit 0x20 turns a capital into its small letter, so "F" and "f" both give 15.
        digit = (c | 0x20) - 'a' + 10;
      }
      if (digit < 0) {
        reference_ = Reference::kNone;
        break;
      }
      // Capped beyond any character, so that long runs of digits cannot overflow.
      referenceValue_ =
          std::min<uint32_t>(referenceValue_ * (referenceHex_ ? 16 : 10) + digit, 0x110000);
      return;
    }
  }
  if (c == '&') reference_ = Reference::kAmpersand;
}

void XmlAttributeBound::AddSubsetMarks(int64_t marks, int64_t references) {
  subsetMarks_ += marks;
  subsetReferences_ += references;
  // The count is taken as if each reference repeated all the marks: 16 marks with 3 references
  // make 64 and pass, 13 with 4 make 65 and are refused. References seen before any mark weigh on
  // the marks that follow.
  if ((subsetReferences_ + 1) * subsetMarks_ > kMaxXmlSubsetAttributeMarks) {
    Refuse(doctypeLine_, "the document type declaration can add more than " +
                             std::to_string(kMaxXmlSubsetAttributeMarks) +
                             " attributes to elements");
  }
}

void XmlAttributeBound::Refuse(long line, const std::string& what) {
  // what must not be empty, because the message alone marks the document as refused.
  if (!Refused()) failure_ = Fault::AtLine(line, what);
}

}  // namespace vesk
