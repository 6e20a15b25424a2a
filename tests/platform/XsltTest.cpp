/*
 * Runs small style sheets over parsed documents and checks the text, the pieces or the error that
 * comes back. The fixture gives each test a folder, where StyleSheet writes a sheet and returns
 * its path. That path goes either to TransformWithStyleSheet, which loads and transforms in one
 * call, or to XsltStyleSheet::Load, whose result can be used for several transformations. Failures
 * are reported in the outcome's ok and error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Xml.h"
#include "platform/Xslt.h"

namespace vesk {
namespace {

class XsltTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of the test's own: ctest runs the cases of this suite side by side.
    folder_ = std::filesystem::temp_directory_path() /
              ("vesk_xslt_test_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string StyleSheet(const std::string& name, const std::string& body) {
    const std::string path = (folder_ / name).string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when the path is returned. The body goes in unescaped and must be well-formed XSLT.
    std::ofstream(path) << "<xsl:stylesheet version=\"1.0\" "
                           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                        << body << "</xsl:stylesheet>";
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(XsltTest, TransformsIntoHtml) {
  const auto input = ParseXmlText("<each-analyzed-data event-name=\"Spring Cup 山\"/>");
  ASSERT_TRUE(input) << input.error;
  const std::string sheet = StyleSheet(
      "page.xsl",
      "<xsl:output method=\"html\" encoding=\"UTF-8\"/><xsl:template match=\"/\"><html><body><h1>"
      "<xsl:value-of "
      "select=\"each-analyzed-data/@event-name\"/></h1></body></html></xsl:template>");
  const XsltOutcome outcome = TransformWithStyleSheet(sheet, input.document.get());
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_NE(outcome.output.find("<h1>Spring Cup 山</h1>"), std::string::npos) << outcome.output;
}

// Parameters reach the style sheet as the texts they are, never as expressions; pieces are the
// children of each top-level element, written as a whole page writes them; document('') is the
// style sheet as it was loaded, even once its file has changed.
TEST_F(XsltTest, ParametersPiecesAndTheStyleSheetItself) {
  const auto input = ParseXmlText("<r/>");
  const std::string path = StyleSheet(
      "pieces.xsl",
      "<xsl:output method=\"html\" encoding=\"UTF-8\"/><xsl:param name=\"p\" select=\"'none'\"/>"
      "<xsl:template match=\"/\"><a><b><xsl:value-of select=\"$p\"/></b><i>&#233;&lt;</i></a>"
      "<c/><d><xsl:value-of select=\"count(document('')//xsl:template)\"/></d></xsl:template>");
  Fault error;
  const auto style = XsltStyleSheet::Load(path, error);
  ASSERT_TRUE(style) << error;
  EXPECT_TRUE(style->DeclaresParameter("p"));
  EXPECT_FALSE(style->DeclaresParameter("q"));
  // Replaces the file after loading. The sheet counts the templates in document(''), and a count
  // of 1 below shows that it read the loaded copy, as <gone/> has none.
  std::ofstream(path) << "<gone/>";

  // Holds both kinds of quote, so it would break out of an XPath string whichever quote enclosed
  // it.
  const std::string hostile = "') or true() or ('\"";
  const XsltPiecesOutcome pieces = style->TransformToPieces(input.document.get(), {{"p", hostile}});
  ASSERT_TRUE(pieces.ok) << pieces.error;
  // One piece for each of a, c and d, without the element's own tags. The empty c still gives an
  // empty piece, which keeps the positions in step. The character reference comes out as a UTF-8
  // letter, while &lt; stays escaped.
  EXPECT_EQ(pieces.pieces,
            (std::vector<std::string>{
                "<b>" + std::string("') or true() or ('\"") + "</b><i>é&lt;</i>", "", "1"}));
  // The same sheet runs again without a parameter and falls back to its default, none, so the
  // value given to the run before does not stay behind.
  const XsltOutcome whole = style->Transform(input.document.get());
  ASSERT_TRUE(whole.ok) << whole.error;
  EXPECT_NE(whole.output.find("<a><b>none</b><i>é&lt;</i></a><c></c><d>1</d>"), std::string::npos)
      << whole.output;
}

TEST_F(XsltTest, RefusesWritesAndReportsBadSheets) {
  const auto input = ParseXmlText("<r/>");
  const std::string target = (folder_ / "written.txt").string();
  const std::string writer =
      StyleSheet("writer.xsl", "<xsl:template match=\"/\"><xsl:document href=\"" + target +
                                   "\" method=\"text\">x</xsl:document><out/></xsl:template>");
  const XsltOutcome written = TransformWithStyleSheet(writer, input.document.get());
  EXPECT_FALSE(written.ok);
  EXPECT_NE(FormatFault(written.error).find("refused"), std::string::npos) << written.error;
  // The error alone would not prove that nothing was written, so the file is looked for too.
  EXPECT_FALSE(std::filesystem::exists(target));

  const XsltOutcome missing =
      TransformWithStyleSheet((folder_ / "missing.xsl").string(), input.document.get());
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(FormatFault(missing.error).find("missing.xsl"), std::string::npos) << missing.error;

  // This is well-formed XML, so it has to be refused for not being a style sheet rather than by
  // the XML parser.
  std::ofstream((folder_ / "broken.xsl").string()) << "<not-a-style-sheet/>";
  EXPECT_FALSE(TransformWithStyleSheet((folder_ / "broken.xsl").string(), input.document.get()).ok);
}

}  // namespace
}  // namespace vesk
