#pragma once
#include "groups/GroupPlannings.h"
#include "mail/Recipients.h"
#include "mail/handoff/MailOutlets.h"
#include "store/SexAgeIcon.h"

#include <QString>
#include <QStringList>
#include <vector>

class AppContext;

// What the group overview `FrmVoirGroupes` and the selection `FrmImpressionGroupe2` show, print
// and mail of the groups. Every person shown or mailed passes the logged-in user's masking first.
namespace GroupOverview {

// Tab 1: one row per member of the group, in directory order.
struct MemberRow {
    int member = 0;
    QChar code; // the category in the group; "O" the ordinary one
    SexAgeIcon icon = SexAgeIcon::None;
    QString sex;
    int age = 0;
    QString name;    // surname first
    QString address; // lines joined by CR LF
    QString contacts;
    QString commitments; // with the group and category first for another category than "O"
    bool ordinary() const { return code == QLatin1Char('O'); }
};
// `label` is the group's label as the window shows it.
std::vector<MemberRow> memberRows(AppContext& ctx, int group, const QString& label);

// Tab 2: the live reports of the group in the files the user may read: his own, and others' with
// right 9 (only those of his restricted group when he has one). Sorted by date.
struct ReportRow {
    int user = 0;
    int number = 0;
    bool own = false;
    QString date, leader, activities, count, notes, sortKey;
};
std::vector<ReportRow> reportRows(AppContext& ctx, int group);

// Tab 3: the live plannings of the group in every user's file, by date then time.
struct PlanningRow {
    int user = 0;
    int number = 0;
    bool own = false;
    QString when, activities, persons, place, notes, sortKey;
};
std::vector<PlanningRow> planningRows(AppContext& ctx, int group);

// The mail of the planning list: "Planning " and the label, then each planning.
QString planningListText(const QString& label, const std::vector<PlanningRow>& rows);

// The members of a group who have an address, in directory order: the address and the name
// (first name first) as the logged-in user may see them (rights 4 to 7, restricted group).
std::vector<MailRecipient> groupRecipients(AppContext& ctx, int group);
// The planning or planning list mailed to the group: `MailHandOff::EnvoyerMessage`.
void mailToGroup(AppContext& ctx, int group, const QString& subject, const QString& body,
                 const MailOutlets& outlets);

// The addresses of these members (`AdresseMembre`, masked), empty ones left out.
std::vector<MailRecipient> memberAddresses(AppContext& ctx, const std::vector<int>& members);

// FrmImpressionGroupe2: the members, in directory order, holding `category` (a code, or null for
// "Tous") in at least one live group of type `typeIndex` (0 the first type, -1 for "Tous"). Each
// member comes once.
std::vector<int> selection(AppContext& ctx, QChar category, int typeIndex);
// The title of its print: the category's label and " - ", then the type's name; empty for
// "Tous" / "Tous". `categoryItem` is the whole item ("code - label").
QString selectionTitle(const QString& categoryItem, const QString& typeName);

// The overview closes: the planning files are compacted when a planning was deleted or turned
// into a report here (or a compaction waits), and only while this copy is alone at work.
bool compactOnClose(AppContext& ctx, bool planningsChanged);

} // namespace GroupOverview
