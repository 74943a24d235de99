#pragma once

class AppContext;
class MDIFrmLesMenus;

namespace DirectoryWindows {
// Hands the directory's windows to the main window's menus.
void install(AppContext& ctx, MDIFrmLesMenus& main);
} // namespace DirectoryWindows
