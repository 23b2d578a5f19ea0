/*
 * Keeps process-wide framework settings in static members and builds resource and skin paths from
 * them, using the executable's folder while no program folder is set. It also runs the message
 * loop: each message goes to PreTranslateMessage and is dispatched only when that returns zero.
 * The loop ends when GetMessage returns false, and returns the wParam of the last message read.
 */
#include "quorviui/core/manager.h"

#include "quorviui/os/virtual_keys.h"
#include "quorviui/os/window_system.h"

namespace quorvi {

ResourceModule Manager::m_hInstance;
std::string Manager::m_program_folder;
std::string Manager::m_fontname = "Arial";
int Manager::m_fontwidth = 14;
std::string Manager::m_dev_name = "Tastrel";
Argb Manager::m_select_color{0xFF285055};

bool Manager::InitGdiplus() { return WindowSystem::Instance().Initialize(); }

ResourceModule Manager::GetInstance() {
    // A module folder set explicitly wins over the one derived from the program folder.
    if (!m_hInstance.folder.empty()) return m_hInstance;
    return ResourceModule{GetProgramFolder() + "resources/"};
}

ResourceModule Manager::GetFrameworkModule() { return ResourceModule{LibraryFolder() + "resources/quorviui/"}; }

void Manager::SetProgramFolder(const std::string& folder) {
    m_program_folder = folder;
    // A trailing slash is added so later concatenations form paths: "/opt/app" becomes
    // "/opt/app/".
    if (!m_program_folder.empty() && m_program_folder.back() != '/') m_program_folder += '/';
}

std::string Manager::GetProgramFolder() { return m_program_folder.empty() ? ExecutableFolder() : m_program_folder; }

std::string Manager::GetSkinFolder() { return GetProgramFolder() + "skins/" + GetTheme(); }

std::string Manager::GetSkinFilePath(std::string_view name) {
    const std::string relative = SkinRelativePath(name);
    // An unknown name gives an empty path rather than the bare skin folder.
    return relative.empty() ? std::string() : GetSkinFolder() + relative;
}

BOOL Manager::PreTranslateMessage(const MSG&) {
    const WindowSystem& ws = WindowSystem::Instance();
    // Every message is swallowed while Alt and F4 are both held; the message itself is not
    // inspected.
    return ws.IsAltDown() && ws.IsKeyDown(VK_F4) ? 1 : 0;
}

int Manager::MessageLoop() {
    WindowSystem& ws = WindowSystem::Instance();
    MSG msg;
    while (ws.GetMessage(msg)) {
        if (PreTranslateMessage(msg)) continue;
        ws.DispatchMessage(msg);
    }
    return int(msg.wParam);
}

}  // namespace quorvi
