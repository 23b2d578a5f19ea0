#pragma once
// Process-wide settings of the library: the program's resource module and folders, the default
// font, the product name, the highlight colour, and the plain message loop.

#include <string>

#include "quorviui/base/colour.h"
#include "quorviui/os/messages.h"
#include "quorviui/render/resources.h"

namespace quorvi {

class Manager {
public:
    // Starts the window system on the calling thread (the UI thread). Call before any window.
    static bool InitGdiplus();
    static void UnInitGdiplus() {}

    static void SetInstance(const ResourceModule& module) { m_hInstance = module; }
    // The program's resources; by default the "resources" folder of the program folder.
    static ResourceModule GetInstance();
    // The library's own resources: "resources/quorviui" beside the library.
    static ResourceModule GetFrameworkModule();
    // The folder of the running program (ending in '/'); tests may point it elsewhere.
    static void SetProgramFolder(const std::string& folder);
    static std::string GetProgramFolder();
    static std::string GetTheme() { return "theme1/"; }
    // program folder + "skins/" + theme
    static std::string GetSkinFolder();
    // The file of a skin name (SkinRelativePath); empty for a name that is refused.
    static std::string GetSkinFilePath(std::string_view name);

    static std::string GetFontName() { return m_fontname; }
    static void SetFontName(const std::string& name) { m_fontname = name; }
    static int GetFontWidth() { return m_fontwidth; }
    static void SetFont(const std::string& name, int size) {
        m_fontname = name;
        m_fontwidth = size;
    }
    static std::string GetDeviceName() { return m_dev_name; }
    static void SetDeviceName(const std::string& name) { m_dev_name = name; }
    static Argb GetSelectColor() { return m_select_color; }

    // A plain loop until WM_QUIT that drops every message retrieved while Alt and F4 are held.
    static int MessageLoop();
    static BOOL PreTranslateMessage(const MSG& msg);

private:
    static ResourceModule m_hInstance;
    static std::string m_program_folder;
    static std::string m_fontname;
    static int m_fontwidth;
    static std::string m_dev_name;
    static Argb m_select_color;
};

}  // namespace quorvi
