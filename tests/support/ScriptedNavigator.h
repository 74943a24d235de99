#pragma once
#include "mail/handoff/MailOutlets.h"
#include "ui/Navigator.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

// The navigation of a window under test: pickers answer from scripted lists (0 once a list is
// empty), and every request to open another window is written to `calls` as one line
// ("card 3", "editMember 0 add", "editGroup 2 modify", "event 5", "group 2", "planning 4",
// "sheet 4", "visitPlan 2", "transfer 3,5", "print CAPTION", "url", "list", "members 3,5* TITLE" (tinted ones
// starred), "marismails ARGUMENTS", "xdg-email ARGUMENTS"), so that a test checks what its window
// asked for without opening it.
class ScriptedNavigator : public Navigator {
public:
    QList<int> members;   // answers of the member picker, in order
    QList<int> groups;    // answers of the group picker, in order
    QStringList captions; // the captions the pickers were opened with
    QStringList calls;
    QList<QUrl> urls; // the addresses handed to the system's "open"
    // The event entry dialog; without it, nothing is entered.
    std::function<bool(std::vector<EventRow>&, int&, const QString&)> eventEntry;
    // The last document handed to the preview.
    std::function<void(const PrintDocument&, const QString&)> printed;
    // The rows handed to `printRows`, the texts of the last labels.
    std::function<void(const ListSnapshot&)> printedRows;
    QStringList labels;
    // The export options the window answers with; none: it is abandoned.
    std::optional<QString> exportOptions;

    int pickMember(const QString& caption, QWidget*) override {
        captions << caption;
        return members.isEmpty() ? 0 : members.takeFirst();
    }
    int pickGroup(const QString& caption, QWidget*) override {
        captions << caption;
        return groups.isEmpty() ? 0 : groups.takeFirst();
    }
    bool enterEvent(std::vector<EventRow>& rows, int& selected, const QString& name, QWidget*) override {
        return eventEntry ? eventEntry(rows, selected, name) : false;
    }
    void showMemberCard(int member) override { calls << QStringLiteral("card %1").arg(member); }
    void editMember(int member, Request r) override {
        calls << QStringLiteral("editMember %1 %2").arg(member).arg(code(r));
    }
    void editGroup(int group, Request r) override {
        calls << QStringLiteral("editGroup %1 %2").arg(group).arg(code(r));
    }
    void editEvent(int event) override { calls << QStringLiteral("event %1").arg(event); }
    void showGroup(int group) override { calls << QStringLiteral("group %1").arg(group); }
    void editGroupPlanning(int planning, QWidget*) override {
        calls << QStringLiteral("planning %1").arg(planning);
    }
    void editSheet(int sheet) override { calls << QStringLiteral("sheet %1").arg(sheet); }
    bool editVisitPlan(int planning, QWidget*) override {
        calls << QStringLiteral("visitPlan %1").arg(planning);
        return true;
    }
    void showPrint(const PrintDocument& doc, const QString& caption) override {
        calls << QStringLiteral("print ") + caption;
        if (printed) printed(doc, caption);
    }
    void printList(ListControl&) override { calls << QStringLiteral("list"); }
    void printRows(const ListSnapshot& rows, int first, int last, const QString& title) override {
        calls << QStringLiteral("rows %1-%2 ").arg(first).arg(last) + title;
        if (printedRows) printedRows(rows);
    }
    void printLabels(const QStringList& texts, QWidget*) override {
        calls << QStringLiteral("labels %1").arg(texts.size());
        labels = texts;
    }
    void printMembers(const std::vector<std::pair<int, bool>>& members, const QString& title,
                      QWidget*) override {
        QStringList list;
        for (const auto& [member, tinted] : members)
            list << QString::number(member) + (tinted ? QStringLiteral("*") : QString());
        calls << QStringLiteral("members ") + list.join(QLatin1Char(',')) + QLatin1Char(' ') + title;
    }
    bool chooseExportOptions(QString& options, bool forSelection, QWidget*) override {
        calls << (forSelection ? QStringLiteral("export options selection")
                               : QStringLiteral("export options"));
        if (!exportOptions) return false;
        options = *exportOptions;
        return true;
    }
    void transferToPersonalDirectory(const std::vector<int>& members, QWidget*) override {
        QStringList list;
        for (const int member : members)
            list << QString::number(member);
        calls << QStringLiteral("transfer ") + list.join(QLatin1Char(','));
    }
    void openUrl(const QUrl& url) override {
        calls << QStringLiteral("url");
        urls << url;
    }
    MailOutlets mailOutlets() override {
        MailOutlets o;
        o.openUrl = [this](const QUrl& url) { openUrl(url); };
        o.startMarisMails = [this](const QStringList& a) {
            calls << QStringLiteral("marismails ") + a.join(QLatin1Char(' '));
            return true;
        };
        o.startXdgEmail = [this](const QStringList& a) {
            calls << QStringLiteral("xdg-email ") + a.join(QLatin1Char(' '));
            return true;
        };
        return o;
    }
    QString memberName(int member) override {
        return member > 0 ? QStringLiteral("MEMBRE %1").arg(member) : QString();
    }
    QString groupLabel(int group) override {
        return group > 0 ? QStringLiteral("GROUPE %1").arg(group) : QString();
    }

private:
    static QString code(Request r) {
        return r == Request::Add ? QStringLiteral("add") : QStringLiteral("modify");
    }
};
