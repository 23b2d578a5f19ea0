#pragma once
// An XML document walked and built with a cursor: at each level there is a parent element (or the
// document itself) and, once an element has been found or added, a current element. Product files,
// layout files and the profile and macro exchange files are all read and written through it.
//
// Reading follows the order of the file: FindElem looks for the next sibling of a name after the
// current element, so a reader asks for the elements of one level in the order the file lists them.
// Nothing here throws; every operation reports failure through its result.

#include <memory>
#include <string>
#include <string_view>

namespace tastrel {

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the document by the file's contents. The text may be UTF-8 (with or without a
    // byte-order mark), UTF-16 in either byte order, or Windows-1252; see LoadFromMemory. On
    // failure (unreadable, not well-formed, no root element) the document is left empty. Either
    // way the position is at the document level, before the root element.
    bool Load(const std::string& path);
    bool LoadFromMemory(std::string_view bytes);

    // Makes the next sibling element called `name` after the current one (from the first one when
    // nothing is current) the current element. An empty name matches any element. When there is
    // none, the position does not change.
    bool FindElem(std::string_view name);
    // The current element's children become the level, with nothing current.
    bool IntoElem();
    // Back to the parent's level; the element stepped out of is current again.
    bool OutOfElem();
    // Attribute of the current element; empty when absent or when nothing is current.
    std::string GetAttrib(std::string_view name) const;
    // Line of the loaded text on which the current element starts, counting from 1; 0 when nothing
    // is current or the element was added rather than loaded. For messages about a file's contents.
    int CurrentLine() const;
    // Back to the document level, nothing current.
    void ResetPos();

    // Appends an element after the last one of the current level and makes it current. The
    // document level holds one root element only. Names must be valid XML names.
    bool AddElem(std::string_view name);
    // Sets an attribute of the current element (replacing an earlier value of the same name).
    bool AddAttrib(std::string_view name, std::string_view value);
    bool AddAttrib(std::string_view name, int value);

    // The document as UTF-8 text: the declaration <?xml version="1.0" encoding="UTF-8"?>, then
    // one element per line, every line ending in CR LF.
    std::string SaveToString() const;
    // Writes SaveToString() to the file, replacing it only once the new contents are on disk.
    bool Save(const std::string& path) const;

private:
    struct Cursor;
    std::unique_ptr<Cursor> cursor_;
};

}  // namespace tastrel
