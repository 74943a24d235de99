#pragma once

#include <QString>
#include <vector>

class AppContext;
class QWidget;
class Navigator;
class WindowHost;

// The directory's windows as the rest of the program reaches them.
namespace DirectoryWindows {

// The menu items of the directory and the member editor, and the status bar hint of the lists
// of persons.
void install(AppContext& ctx, WindowHost& host, Navigator& nav);

// The one member card, brought forward for `member` (opened first when missing).
void showCard(AppContext& ctx, WindowHost& host, Navigator& nav, int member);

// The member editor, opened once and brought forward afterwards; `action` "<A>" adds, "<M>"
// modifies `member` (acted on once, at the editor's activation), empty opens it idle.
void openEditor(AppContext& ctx, WindowHost& host, Navigator& nav, int member, const char* action);

// The member picker with that caption: the chosen member, 0 for none.
int pickMember(AppContext& ctx, const QString& caption, QWidget* parent);

// ImprimerSelectionRepertoire: the print options, then one row for each of these members (with
// his own contact details) into the preview, titled `title` ("Extrait_repertoire" when empty)
// and today's date. Nothing when the options are abandoned or nobody makes a row.
void ImprimerSelectionRepertoire(AppContext& ctx, Navigator& nav, const std::vector<int>& members,
                                 const QString& title, QWidget* parent);

// The print options, then one row for each member (his own contact details; tinted when the
// pair says so) into the preview under `title` as it is. Nothing when the options are abandoned
// or nobody makes a row.
void printMembers(AppContext& ctx, Navigator& nav, const std::vector<std::pair<int, bool>>& members,
                  const QString& title, QWidget* parent);

// "Importer un fichier de membres", opened once (the file choice at its first opening) and
// brought forward afterwards.
void openImport(AppContext& ctx, WindowHost& host);

// "Anniversaires", opened once and brought forward afterwards, on the month of today when opened.
void openBirthdays(AppContext& ctx, WindowHost& host, Navigator& nav);

// RappelAnniversaires: the persons whose birthday is today in a box, then the birthday list;
// nothing when there is none.
void RappelAnniversaires(AppContext& ctx, WindowHost& host, Navigator& nav);

// "Répertoire : impression", opened once and brought forward afterwards.
void openDirectoryPrint(AppContext& ctx, WindowHost& host, Navigator& nav);

} // namespace DirectoryWindows
