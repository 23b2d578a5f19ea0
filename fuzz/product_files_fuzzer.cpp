// The files of the program folder as someone might ship or damage them: config.xml, a layout file and a
// language file, plus loose text through the encoding detection they all share. The input holds the
// four one after another (see input_parts.h). Loading must end without a fault, and what the loaders
// hand on must stay inside the ranges the rest of the program relies on.

#include <cstdint>
#include <string>

#include "app/core/ini_file.h"
#include "app/core/keyboard_layout.h"
#include "app/core/language_text.h"
#include "app/core/paths.h"
#include "app/core/product_description.h"
#include "app/xml/text_decoding.h"
#include "app/xml/xml_document.h"
#include "fuzz/support/input_parts.h"
#include "fuzz/support/require.h"
#include "fuzz/support/scratch_folder.h"

namespace tastrel::fuzz {
namespace {

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

void CheckLayout(const LayoutState& layout) {
    const KeyboardPicture& picture = layout.picture;
    Require(InRange(picture.xpos, -kMaxLayoutCoordinate, kMaxLayoutCoordinate) &&
                InRange(picture.ypos, -kMaxLayoutCoordinate, kMaxLayoutCoordinate) &&
                InRange(picture.width, 0, kMaxLayoutCoordinate) && InRange(picture.height, 0, kMaxLayoutCoordinate),
            "picture out of range");
    picture.ViewRect();
    for (const KeyItem& key : layout.keys) {
        Require(InRange(key.rect.left, -kMaxLayoutCoordinate, kMaxLayoutCoordinate) &&
                    InRange(key.rect.top, -kMaxLayoutCoordinate, kMaxLayoutCoordinate) &&
                    key.rect.Width() >= 0 && key.rect.Height() >= 0,
                "key rectangle out of range");
        Require(key.row == -1 || (InRange(key.row, 0, kKeyMatrixRows - 1) && InRange(key.col, 0, kKeyMatrixColumns - 1)),
                "key outside the key matrix");
    }
    for (const auto& [code, index] : layout.light_index_by_code) {
        Require(InRange(index, 0, kLightIndexCount - 1), "light index outside the colour table");
    }
}

// Every element and attribute the cursor can reach, as a reader would step through them.
void WalkDocument(XmlDocument& document, int depth) {
    while (document.FindElem("")) {
        document.GetAttrib("name");
        Require(document.CurrentLine() >= 1, "an element without a line");
        if (depth < 64 && document.IntoElem()) {
            WalkDocument(document, depth + 1);
            document.OutOfElem();
        }
    }
}

void Run(std::string_view input) {
    static const ScratchFolder folder;
    const std::vector<std::string_view> parts = SplitInput(input, 4);
    folder.Write("config.xml", parts[0]);
    folder.Write("layouts/k.xml", parts[1]);
    folder.Write("language/1033.lan", parts[2]);
    const std::string program_folder = folder.Path().string();

    const ProductDescription product = LoadProductDescription(program_folder);
    ReadDeviceName(program_folder);
    LayoutState layout;
    LayoutWarnings warnings;
    ReadLayoutFile(LayoutFilePath(program_folder, "k"), layout, &warnings);
    CheckLayout(layout);
    // The model the program loads first, by the name config.xml gives its layout (it prints its warnings).
    LayoutState loaded;
    const LayoutLoadResult result = LoadLayout(program_folder, product.keyboards, 201, loaded);
    Require(!result.file_loaded || IsPlainFileName(result.layout_name), "a layout from outside the folder");
    CheckLayout(loaded);

    for (int number : {2, 151, 540, 701, 99999}) {
        const std::string text = LanguageText(program_folder + "/", kLanguageEnglish, number);
        Require(IsValidUtf8(text), "a language text that is no UTF-8");
        DisplayProfileName(text, kLanguagePortugueseBrazil, "Perfil");
    }
    const std::string decoded = DecodeToUtf8(parts[3]);
    Require(IsValidUtf8(decoded), "decoded text that is no UTF-8");
    SetIniValue(decoded, "KB.DIALOG", "7", decoded.substr(0, 16));
    FindIniValue(decoded, "KB.DIALOG", "7");
    XmlDocument document;
    if (document.LoadFromMemory(parts[3])) WalkDocument(document, 0);
}

}  // namespace
}  // namespace tastrel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tastrel::fuzz::Run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
