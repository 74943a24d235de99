#pragma once
#include "groups/GroupRecord.h"
#include "groups/Groups.h"
#include "store/EditSession.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class AppContext;

// The rules of the group manager: idle and editing states, the checks, the member rows with their
// categories, the count caption, Valider and the deletion. The window `FrmGestionGroupes` shows
// this state and forwards the user's actions.
class GroupEditor {
public:
    static constexpr int EditorFlag = 2;

    explicit GroupEditor(AppContext& ctx);
    ~GroupEditor();
    GroupEditor(const GroupEditor&) = delete;
    GroupEditor& operator=(const GroupEditor&) = delete;

    bool editing() const { return m_session.editing(); }
    bool adding() const { return m_session.adding(); }
    int number() const { return m_number; } // the group shown; 0 while adding or idle

    // What the fields show. `typeIndex` is the item of the type drop-down (code 48 + index).
    int typeIndex = 0;
    QString Libelle, Nom, Adresse1, Adresse2, CodePostal, Adresse3, Date_Reunion;

    struct Row {
        int member = 0;
        QChar code;
    };
    const std::vector<Row>& rows() const { return m_rows; }
    int rowOf(int member) const; // -1 when the member has no row

    // Requests from other windows: the group to modify and "<M>" or "<A>".
    void request(int group, const QString& action) { m_session.request(group, action); }
    int requestedGroup() const { return m_session.requestedNumber(); }

    // Every action first checks that no edit is open anywhere (message 6) and that the user holds
    // right 3 (text 344).
    bool mayAct();
    bool add();
    // The group chosen in the picker (0: nothing). A group that is not there (deleted, or beyond
    // the file) is not opened.
    bool modify(int group);
    // Deletion in two steps, so that the window shows the group while the question is asked:
    // `showForDeletion` loads it without editing, `confirmDeletion` asks (text 60, default No),
    // deletes on Yes, and goes idle either way.
    bool showForDeletion(int group);
    bool confirmDeletion();
    // The window was activated: acts once on `ActionImportee` ("<M>" loads `GroupeAModifier`,
    // "<A>" adds). True when it started an edit.
    bool activated();

    enum class Added { Nothing, Updated, Appended };
    // A member row with a category code. A blank code or member 0 adds nothing. A member already
    // listed gets the code and text 332 is shown with his or her name.
    Added addMember(int member, QChar code);
    void removeMember(int member);
    void setCode(int member, QChar code);

    // The category of a code: `first` for the ordinary category (no label shown), `known` false
    // when no category has that code.
    struct Category {
        bool known = false;
        bool first = false;
        QString label;
    };
    Category category(QChar code) const;

    // "type (N personnes dont M simples membres)", the numbers grouped by thousands.
    QString countCaption(const QString& typeName) const;

    // The church's address as meeting place; false when the church file holds no record.
    bool placeFromChurch();
    void setPlace(const MeetingPlace& place);

    // OtherCopy: another computer changed the group meanwhile and the user goes back to editing,
    // or deleted it.
    enum class Refusal { None, EmptyLabel, OtherCopy };
    // Writes the group and its whole membership, then goes idle. `closeWindow` tells whether the
    // window was opened for this edit by another window and now closes.
    Refusal validate(bool* closeWindow = nullptr);
    void abandon();
    // The window closes: any open edit is dropped.
    void closing();

    // The member's name surname first, for text 332 (handed in by the window).
    std::function<QString(int member)> memberName;

private:
    void goIdle();
    void startEditing(int group);
    bool load(int group);
    bool exists(int group) const;

    AppContext& m_ctx;
    EditSession m_session;
    bool m_closeAfterSave = false;
    int m_number = 0;
    std::vector<Row> m_rows;
    QByteArray m_loadedMembership; // as loaded: another copy's changes since are merged at Valider
    QList<QPair<QChar, QString>> m_categories; // the ten categories: code, trimmed label
    std::optional<MeetingPlace> m_church;
};
