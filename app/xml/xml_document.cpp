/*
 * Loads XML from bytes in any of several encodings by decoding them to UTF-8, parsing the result
 * with pugixml and keeping that text for line lookups. A Cursor holds the parsed document plus a
 * parent node and a current node, which FindElem, IntoElem and OutOfElem move through the tree and
 * AddElem and AddAttrib extend. Loading resets the cursor to the document level, so reading starts
 * with FindElem for the root. Saving writes a fixed UTF-8 declaration, then pugixml's indented
 * output with every line end turned into CR LF.
 */
#include "app/xml/xml_document.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "app/xml/file_io.h"
#include "app/xml/text_decoding.h"

namespace tastrel {
namespace {

// SaveToString writes this by hand because it saves with format_no_declaration, and it already
// ends in CR LF because it never passes through CrLfWriter.
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The value of encoding="..." in an XML declaration at the start of ASCII-compatible text.
std::string_view DeclaredEncoding(std::string_view text) {
    // Only the first "encoding" is looked at; for <?xml version="1.0" encoding='latin1'?> the
    // opening quote is ' and the value between it and the next ' is latin1.
    if (text.substr(0, 5) != "<?xml") return {};
    // Without "?>" the find gives npos and the substring runs to the end of the text.
    std::string_view declaration = text.substr(0, text.find("?>"));
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    std::size_t quote = declaration.find_first_of("\"'", at);
    if (quote == std::string_view::npos) return {};
    std::size_t end = declaration.find(declaration[quote], quote + 1);
    if (end == std::string_view::npos) return {};
    return declaration.substr(quote + 1, end - quote - 1);
}

// A byte-order mark decides. Without one, UTF-16 still shows itself by the zero bytes around the
// opening "<?", a declaration naming a single-byte Western code page is believed, and otherwise the
// text is UTF-8 when it is valid UTF-8 and the system code page (Windows-1252) when it is not.
TextEncoding DetectXmlEncoding(std::string_view bytes) {
    // A byte-order mark beats any declaration; DetectTextEncoding then tells which of the three
    // marks it is.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF" || bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        return DetectTextEncoding(bytes);
    }
    // "<?" in UTF-16LE is the bytes 3C 00 3F 00, and in UTF-16BE it is 00 3C 00 3F.
    if (bytes.substr(0, 4) == std::string_view("<\0?\0", 4)) return TextEncoding::Utf16LE;
    if (bytes.substr(0, 4) == std::string_view("\0<\0?", 4)) return TextEncoding::Utf16BE;
    std::string_view declared = DeclaredEncoding(bytes);
    // An empty declared value matches none of these names, so text without a declaration falls
    // through to the UTF-8 validity test.
    for (std::string_view western : {"windows-1252", "cp1252", "iso-8859-1", "latin1", "latin-1"}) {
        if (EqualsIgnoringCase(declared, western)) return TextEncoding::Windows1252;
    }
    return DetectTextEncoding(bytes);
}

// Every byte from 0x80 up counts as a name character, so names in UTF-8 pass without being
// decoded.
bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || std::isdigit(c) || c == '-' || c == '.'; }

// Keeps names that would make the saved file unreadable out of the document.
bool IsValidXmlName(std::string_view name) {
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name.front()))) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return IsNameChar(static_cast<unsigned char>(c)); });
}

// Collects pugixml's output, turning its line ends into CR LF as Windows tools write them.
class CrLfWriter final : public pugi::xml_writer {
public:
    explicit CrLfWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override {
        for (char c : std::string_view(static_cast<const char*>(data), size)) {
            // A '\n' from pugixml is written as "\r\n".
            if (c == '\n') out_ += '\r';
            out_ += c;
        }
    }

private:
    std::string& out_;
};

}  // namespace

struct XmlDocument::Cursor {
    pugi::xml_document document;
    pugi::xml_node parent;   // the level: the document node or an element
    pugi::xml_node current;  // null when nothing is current at this level
    // The loaded text, to turn an element's offset into its line; elements are asked for in file
    // order, so counting goes on from the last answer.
    std::string text;
    // counted_to is the text offset up to which newlines have been counted, and counted_lines is
    // the line number at that offset.
    std::size_t counted_to = 0;
    int counted_lines = 1;

    Cursor() { Reset(); }
    void Reset() {
        parent = document;
        current = pugi::xml_node();
    }
};

XmlDocument::XmlDocument() : cursor_(std::make_unique<Cursor>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::Load(const std::string& path) {
    std::optional<std::string> bytes = ReadFileBytes(path);
    // An unreadable file is loaded as empty bytes, so it clears the document and position exactly
    // as a parse failure does.
    if (!bytes) return LoadFromMemory({});
    return LoadFromMemory(*bytes);
}

bool XmlDocument::LoadFromMemory(std::string_view bytes) {
    // The decoded text, not the raw bytes, is what pugixml parses, so its offsets index this text
    // and not the file.
    std::string text = DecodeToUtf8(bytes, DetectXmlEncoding(bytes));
    pugi::xml_parse_result result =
        cursor_->document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    // A parse that succeeds but yields no root element is still a failure.
    bool ok = result && cursor_->document.document_element();
    if (!ok) cursor_->document.reset();
    cursor_->text = ok ? std::move(text) : std::string();
    cursor_->counted_to = 0;
    cursor_->counted_lines = 1;
    cursor_->Reset();
    return ok;
}

bool XmlDocument::FindElem(std::string_view name) {
    // Comments, processing instructions and text nodes are passed over; only elements can become
    // current.
    pugi::xml_node node = cursor_->current ? cursor_->current.next_sibling() : cursor_->parent.first_child();
    for (; node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element && (name.empty() || name == node.name())) {
            cursor_->current = node;
            return true;
        }
    }
    return false;
}

bool XmlDocument::IntoElem() {
    if (!cursor_->current) return false;
    cursor_->parent = cursor_->current;
    cursor_->current = pugi::xml_node();
    return true;
}

bool XmlDocument::OutOfElem() {
    // At the document level there is no enclosing element to step out to.
    if (cursor_->parent == cursor_->document) return false;
    cursor_->current = cursor_->parent;
    cursor_->parent = cursor_->parent.parent();
    return true;
}

std::string XmlDocument::GetAttrib(std::string_view name) const {
    if (!cursor_->current) return {};
    for (pugi::xml_attribute a = cursor_->current.first_attribute(); a; a = a.next_attribute()) {
        if (name == a.name()) return a.value();
    }
    return {};
}

int XmlDocument::CurrentLine() const {
    if (!cursor_->current) return 0;
    const std::ptrdiff_t offset = cursor_->current.offset_debug();
    Cursor& c = *cursor_;
    // An offset that is negative or past the kept text gives 0 rather than a line.
    if (offset < 0 || static_cast<std::size_t>(offset) > c.text.size()) return 0;
    const auto end = static_cast<std::size_t>(offset);
    if (end < c.counted_to) {
        c.counted_to = 0;
        c.counted_lines = 1;
    }
    c.counted_lines += static_cast<int>(std::count(c.text.begin() + static_cast<std::ptrdiff_t>(c.counted_to),
                                                   c.text.begin() + offset, '\n'));
    c.counted_to = end;
    return c.counted_lines;
}

void XmlDocument::ResetPos() { cursor_->Reset(); }

bool XmlDocument::AddElem(std::string_view name) {
    if (!IsValidXmlName(name)) return false;
    // Only one root element is allowed, so a second element at the document level is refused.
    if (cursor_->parent == cursor_->document && cursor_->document.document_element()) return false;
    pugi::xml_node node = cursor_->parent.append_child(pugi::node_element);
    // The name is copied to std::string because pugixml needs a null-terminated string and a
    // string_view may not end in one.
    if (!node || !node.set_name(std::string(name).c_str())) return false;
    cursor_->current = node;
    return true;
}

bool XmlDocument::AddAttrib(std::string_view name, std::string_view value) {
    if (!cursor_->current || !IsValidXmlName(name)) return false;
    const std::string key(name);
    // Reusing an existing attribute keeps each name on an element only once.
    pugi::xml_attribute attribute = cursor_->current.attribute(key.c_str());
    if (!attribute) attribute = cursor_->current.append_attribute(key.c_str());
    return attribute && attribute.set_value(std::string(value).c_str());
}

bool XmlDocument::AddAttrib(std::string_view name, int value) { return AddAttrib(name, std::to_string(value)); }

std::string XmlDocument::SaveToString() const {
    std::string out(kDeclaration);
    CrLfWriter writer(out);
    // format_indent puts each element on its own line, indented with one tab per level.
    cursor_->document.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

bool XmlDocument::Save(const std::string& path) const { return WriteFileAtomically(path, SaveToString()); }

}  // namespace tastrel
