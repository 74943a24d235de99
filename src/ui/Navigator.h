#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class ListControl;
class PrintDocument;
struct ListSnapshot;
struct MailOutlets;
class QUrl;
class QWidget;
struct EventRow;

// How one window asks for another. A window library sees only this interface, never another
// window library: the program's assembly (src/assembly) implements it once above them all, and
// tests script it (tests/support/ScriptedNavigator).
//
// Adding a window that others open: one method here, its body in `ProgramNavigator`, and the
// callers use it.
class Navigator {
public:
    // What an editor opened by another window is asked to do (the editors' "<A>" and "<M>").
    enum class Request { Add, Modify };

    virtual ~Navigator() = default;

    // Modal pickers over `parent`: the chosen number, 0 for none.
    virtual int pickMember(const QString& caption, QWidget* parent) = 0;
    // The group picker remembers the type chosen last for the whole run.
    virtual int pickGroup(const QString& caption, QWidget* parent) = 0;
    // The event entry dialog on the member editor's rows: appends a row (`selected` below 0) or
    // rewrites the selected one. True when the user validated.
    virtual bool enterEvent(std::vector<EventRow>& rows, int& selected, const QString& personName,
                            QWidget* parent) = 0;

    // Child windows, opened or brought forward. Requests are acted on once, when the window
    // becomes active; the checks of the matching menu item (open edits, rights) come first.
    virtual void showMemberCard(int member) = 0;
    virtual void editMember(int member, Request request) = 0;
    virtual void editGroup(int group, Request request) = 0;
    virtual void editEvent(int event) = 0;
    // The group overview, brought forward on a group.
    virtual void showGroup(int group) = 0;
    // The planning editor, modal, on one of the logged-in user's own group plannings ("<M>").
    virtual void editGroupPlanning(int planning, QWidget* parent) = 0;
    // The follow-up sheet editor on one of the logged-in user's sheets ("<M>").
    virtual void editSheet(int sheet) = 0;
    // The planning entry dialog on one of the user's plannings, modal; whether it was saved.
    virtual bool editVisitPlan(int planning, QWidget* parent) = 0;

    // The print preview with a document, or with the visible columns of a list (Ctrl+K).
    virtual void showPrint(const PrintDocument& document, const QString& caption) = 0;
    virtual void printList(ListControl& list) = 0;
    // ImprimerListe on rows made for printing only (the directory's print list): columns
    // first..last under that title.
    virtual void printRows(const ListSnapshot& rows, int first, int last, const QString& title) = 0;
    // Address labels: the label format window, then one label per text on the stored sheet, in
    // the preview at its real size.
    virtual void printLabels(const QStringList& texts, QWidget* parent) = 0;
    // The print options window, then one directory row for each member (his own contact details;
    // `second` true: tinted) into the preview under that title. Nothing when abandoned.
    virtual void printMembers(const std::vector<std::pair<int, bool>>& members, const QString& title,
                              QWidget* parent) = 0;
    // The member export options window on an options text (line 4 of "Config.OVL"); for a
    // selection, the choice of members is left out. False when abandoned.
    virtual bool chooseExportOptions(QString& options, bool forSelection, QWidget* parent) = 0;
    // The transfer of members into the logged-in user's personal directory (masked copies, duplicates
    // skipped), with its report.
    virtual void transferToPersonalDirectory(const std::vector<int>& members, QWidget* parent) = 0;
    // The system's "open" on a web or mail address.
    virtual void openUrl(const QUrl& url) = 0;
    // Where mail leaves the program (mail/handoff/MailOutlets.h): mailto: links through `openUrl`,
    // Maris Mails beside the program, the system's mail hand-off.
    virtual MailOutlets mailOutlets() = 0;

    // Labels that belong to other subsystems: a member's name (surname first) and a group's label;
    // empty for nobody or a record that is not there.
    virtual QString memberName(int member) = 0;
    virtual QString groupLabel(int group) = 0;
};
