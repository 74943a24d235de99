#pragma once

class AppContext;
class MDIFrmLesMenus;

// Hands the main window the items of the events: "Gérer les événements et objectifs" (Ctrl+E)
// and its side-menu entry open the event manager.
void installEventWindows(AppContext& ctx, MDIFrmLesMenus& main);
