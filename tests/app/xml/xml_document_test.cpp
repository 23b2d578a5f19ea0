/*
 * Tests for XmlDocument: loading from memory or files in UTF-8, UTF-16 with or without a mark, and
 * Windows-1252, with a declared encoding taking precedence. A failed load leaves the document
 * empty. A cursor moves forward among siblings with FindElem, changes level with IntoElem and
 * OutOfElem, and returns to the document level with ResetPos. AddElem and AddAttrib build a
 * document that saves with a declaration, tab indents and CRLF lines, and Save replaces files
 * whole.
 */
#include "app/xml/xml_document.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/xml/encoding_samples.h"

namespace tastrel {
namespace {

using testing::ScratchFolder;
using testing::Utf16WithBom;

// "Configuração" in UTF-8.
const std::string kWord = "Configura\xC3\xA7\xC3\xA3o";

// One row: a label used as the test name and the file's raw bytes.
struct EncodedFile {
    const char* label;
    std::string bytes;
};

class XmlEncodingTest : public ::testing::TestWithParam<EncodedFile> {};

TEST_P(XmlEncodingTest, ReadsTheAttributeAsUtf8) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromMemory(GetParam().bytes));
    ASSERT_TRUE(doc.FindElem("config"));
    EXPECT_EQ(doc.GetAttrib("name"), kWord);
}

// The UTF-16 text declares UTF-16 so its declaration matches the bytes once Utf16WithBom converts
// it.
const std::string kUtf8Text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<config name=\"" + kWord + "\"/>";
const std::string kUtf16Text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<config name=\"" + kWord + "\"/>";

// Drops the two mark bytes, so the loader must recognise UTF-16LE from the content alone.
std::string WithoutBom(std::string utf16) { return utf16.substr(2); }

// Both cp1252 rows spell the word with one byte per accented letter, which is not valid UTF-8; the
// undeclared one must be detected, the declared one follows its declaration.
INSTANTIATE_TEST_SUITE_P(
    Encodings, XmlEncodingTest,
    ::testing::Values(EncodedFile{"utf8", kUtf8Text}, EncodedFile{"utf8_bom", "\xEF\xBB\xBF" + kUtf8Text},
                      EncodedFile{"utf16le_bom", Utf16WithBom(kUtf16Text, false)},
                      EncodedFile{"utf16be_bom", Utf16WithBom(kUtf16Text, true)},
                      EncodedFile{"utf16le_without_bom", WithoutBom(Utf16WithBom(kUtf16Text, false))},
                      EncodedFile{"cp1252_undeclared", "<config name=\"Configura\xE7\xE3o\"/>"},
                      EncodedFile{"cp1252_declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><config name=\"Configura\xE7\xE3o\"/>"}),
    [](const auto& info) { return std::string(info.param.label); });

// Declared ISO-8859-1 wins: the two bytes that would form one UTF-8 letter are read as two Latin
// letters, each re-encoded as two UTF-8 bytes, four in all.
TEST(XmlDocumentLoad, DeclaredLatinEncodingWinsOverBytesThatLookLikeUtf8) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromMemory("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"\xC3\xA9\"/>"));
    ASSERT_TRUE(doc.FindElem("a"));
    EXPECT_EQ(doc.GetAttrib("n"), "\xC3\x83\xC2\xA9");
}

// Empty, blank, plain text, a declaration without element, mismatched tags and trailing markup all
// fail; the earlier "<old/>" must be gone afterwards, and even a search for any name finds
// nothing.
TEST(XmlDocumentLoad, RefusesWhatIsNotADocumentAndIsLeftEmpty) {
    for (std::string bytes : {"", "   \r\n", "not xml at all", "<?xml version=\"1.0\"?>", "<a><b></a>",
                              "<a/><b/>trailing <"}) {
        SCOPED_TRACE(bytes);
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFromMemory("<old/>"));
        EXPECT_FALSE(doc.LoadFromMemory(bytes));
        EXPECT_FALSE(doc.FindElem("old"));
        EXPECT_FALSE(doc.FindElem(""));
    }
}

// A missing path and a folder both fail; a UTF-16LE file with a mark loads.
TEST(XmlDocumentLoad, ReadsFilesAndFailsOnMissingOnes) {
    ScratchFolder folder;
    XmlDocument doc;
    EXPECT_FALSE(doc.Load(folder.File("missing.xml")));
    EXPECT_FALSE(doc.Load(folder.Path()));  // a folder is not a document
    ASSERT_TRUE(doc.Load(folder.Write("a.xml", Utf16WithBom("<root v=\"7\"/>", false))));
    ASSERT_TRUE(doc.FindElem("root"));
    EXPECT_EQ(doc.GetAttrib("v"), "7");
}

// Checks only when the parser accepts the DOCTYPE, so refusing it also passes; built-in entities
// must still expand.
TEST(XmlDocumentLoad, EntitiesAreNotExpandedFromOutside) {
    XmlDocument doc;
    // An external entity must never pull in a local file.
    bool loaded = doc.LoadFromMemory(
        "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a v=\"&x;\" w=\"&amp;&lt;\"/>");
    if (loaded && doc.FindElem("a")) {
        EXPECT_EQ(doc.GetAttrib("v").find("root:"), std::string::npos);
        EXPECT_EQ(doc.GetAttrib("w"), "&<");
    }
}

// The document mixes a comment, text between elements, nested children and an element whose name
// differs only in case, to exercise the cursor.
class XmlCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.LoadFromMemory(R"(<?xml version="1.0"?>
<!-- product file -->
<config>
  <item id="1"><sub id="1.1"/><sub id="1.2"/></item>
  text between
  <other id="o"/>
  <item id="2"/>
  <Item id="upper"/>
</config>)"));
    }
    XmlDocument doc;
};

// FindElem searches forward from the current element among its siblings only; an empty name
// matches any element.
TEST_F(XmlCursorTest, FindsSiblingsInOrderAfterTheCurrentOne) {
    ASSERT_TRUE(doc.FindElem("config"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("item"));
    EXPECT_EQ(doc.GetAttrib("id"), "1");
    ASSERT_TRUE(doc.FindElem("item"));
    EXPECT_EQ(doc.GetAttrib("id"), "2");
    // Names are case-sensitive, and "other" lies behind the current element now.
    EXPECT_FALSE(doc.FindElem("item"));
    EXPECT_FALSE(doc.FindElem("other"));
    EXPECT_EQ(doc.GetAttrib("id"), "2") << "a failed search keeps the position";
    ASSERT_TRUE(doc.FindElem(""));
    EXPECT_EQ(doc.GetAttrib("id"), "upper");
}

TEST_F(XmlCursorTest, StepsIntoAndOutOfElements) {
    EXPECT_FALSE(doc.IntoElem()) << "nothing is current before the root";
    EXPECT_FALSE(doc.OutOfElem()) << "the document level has no parent";
    ASSERT_TRUE(doc.FindElem("config"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("item"));
    ASSERT_TRUE(doc.IntoElem());
    EXPECT_EQ(doc.GetAttrib("id"), "") << "nothing is current right after stepping in";
    ASSERT_TRUE(doc.FindElem("sub"));
    ASSERT_TRUE(doc.FindElem("sub"));
    EXPECT_EQ(doc.GetAttrib("id"), "1.2");
    // IntoElem into the childless sub succeeds but FindElem finds no child, so two OutOfElem steps
    // are needed to get back to item "1".
    EXPECT_FALSE(doc.IntoElem() && doc.FindElem("sub"));
    ASSERT_TRUE(doc.OutOfElem());  // out of the childless second sub
    ASSERT_TRUE(doc.OutOfElem());
    EXPECT_EQ(doc.GetAttrib("id"), "1") << "the element stepped out of is current again";
    ASSERT_TRUE(doc.FindElem("other"));
    EXPECT_EQ(doc.GetAttrib("id"), "o");
}

// After ResetPos nothing is current, and "other" is not found because it is not at the document
// level.
TEST_F(XmlCursorTest, ResetPosReturnsToTheDocumentLevel) {
    ASSERT_TRUE(doc.FindElem("config"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("other"));
    doc.ResetPos();
    EXPECT_EQ(doc.GetAttrib("id"), "");
    EXPECT_FALSE(doc.FindElem("other"));
    EXPECT_TRUE(doc.FindElem("config"));
}

// Each level is indented one more tab, elements without children are written as "<name />", and
// integer attributes as decimal text.
TEST(XmlDocumentBuild, WritesTheDeclarationAndCrLfLines) {
    XmlDocument doc;
    ASSERT_TRUE(doc.AddElem("macro"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("macroinfo"));
    ASSERT_TRUE(doc.AddAttrib("name", "Macro 1"));
    ASSERT_TRUE(doc.AddAttrib("times", 3));
    ASSERT_TRUE(doc.AddElem("macroitems"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("item"));
    ASSERT_TRUE(doc.AddAttrib("value", -65));
    ASSERT_TRUE(doc.OutOfElem());
    ASSERT_TRUE(doc.OutOfElem());
    EXPECT_EQ(doc.SaveToString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<macro>\r\n"
              "\t<macroinfo name=\"Macro 1\" times=\"3\" />\r\n"
              "\t<macroitems>\r\n"
              "\t\t<item value=\"-65\" />\r\n"
              "\t</macroitems>\r\n"
              "</macro>\r\n");
}

// AddElem appends at the end of the level, not after the current element: with "a" current, "c"
// lands after "b".
TEST(XmlDocumentBuild, AppendsAfterTheLastElementOfTheLevel) {
    XmlDocument doc;
    ASSERT_TRUE(doc.AddElem("root"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("a"));
    ASSERT_TRUE(doc.AddElem("b"));
    doc.ResetPos();
    ASSERT_TRUE(doc.FindElem("root"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("a"));
    ASSERT_TRUE(doc.AddElem("c"));
    EXPECT_NE(doc.SaveToString().find("<a />\r\n\t<b />\r\n\t<c />"), std::string::npos) << doc.SaveToString();
}

// Empty names, a leading digit, spaces, "<" and quotes are refused; only one root is allowed, and
// a repeated attribute replaces the old value.
TEST(XmlDocumentBuild, RefusesWhatWouldBreakTheFile) {
    XmlDocument doc;
    EXPECT_FALSE(doc.AddAttrib("x", "1")) << "no current element";
    for (std::string_view bad : {"", "1abc", "a b", "a<b", "a\"b"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(doc.AddElem(bad));
    }
    ASSERT_TRUE(doc.AddElem("profile"));
    EXPECT_FALSE(doc.AddElem("second_root"));
    EXPECT_FALSE(doc.AddAttrib("a b", "1"));
    ASSERT_TRUE(doc.AddAttrib("name", "first"));
    ASSERT_TRUE(doc.AddAttrib("name", "second"));
    EXPECT_EQ(doc.GetAttrib("name"), "second");
    EXPECT_EQ(doc.SaveToString().find("first"), std::string::npos);
}

// Markup characters, both quotes, tab, CR LF and a four-byte UTF-8 character must come back
// unchanged, so attribute escaping must preserve whitespace as well.
TEST(XmlDocumentBuild, SpecialCharactersSurviveSaveAndLoad) {
    const std::string tricky = "a<b>&c\"d'e\tf\r\ng " + kWord + " \xF0\x9F\x8E\xB9";
    XmlDocument doc;
    ASSERT_TRUE(doc.AddElem("item"));
    ASSERT_TRUE(doc.AddAttrib("desc", tricky));
    XmlDocument again;
    ASSERT_TRUE(again.LoadFromMemory(doc.SaveToString()));
    ASSERT_TRUE(again.FindElem("item"));
    EXPECT_EQ(again.GetAttrib("desc"), tricky);
}

// Save overwrites existing contents exactly; a missing parent folder or a folder as target fails,
// the folder survives, and two entries left means no temporary file remains.
TEST(XmlDocumentSave, ReplacesFilesWholeAndLeavesNoTemporaryFiles) {
    ScratchFolder folder;
    XmlDocument doc;
    ASSERT_TRUE(doc.AddElem("profile"));
    const std::string path = folder.Write("p.xml", "old contents");
    ASSERT_TRUE(doc.Save(path));
    EXPECT_EQ(folder.Read("p.xml"), doc.SaveToString());

    EXPECT_FALSE(doc.Save(folder.File("missing/p.xml")));
    std::filesystem::create_directory(folder.File("a_folder"));
    EXPECT_FALSE(doc.Save(folder.File("a_folder")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("a_folder")));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2) << "only p.xml and a_folder remain";
}

}  // namespace
}  // namespace tastrel
