#pragma once
#include "store/EditSession.h"

#include <QString>
#include <array>
#include <functional>

class AppContext;

// The rules of the user manager: its idle and editing states, the check-box rules, the checks of
// `Valider` and the writing. The window `FrmGestionUtilisateur` shows this state and forwards the
// user's actions; the pickers it needs are handed in as functions.
class UserEditor {
public:
    static constexpr int EditorFlag = 3;
    static constexpr int Boxes = 11; // CheckAcces(0) to (9): the rights; (10): the restricted group

    struct Group {
        int number = 0;
        QString label;
    };

    explicit UserEditor(AppContext& ctx);
    ~UserEditor();

    bool editing() const { return m_session.editing(); }
    bool isNew() const { return m_session.number() == 0; }
    int number() const { return m_session.number(); }
    bool isMaster() const { return m_session.number() == 1; }

    // What the editing state shows.
    QString name;
    QString password;
    QString confirmation;
    int associatedMember = 0;
    Group restrictedGroup;
    std::array<bool, Boxes> checked{};
    std::array<bool, Boxes> enabled{};
    bool nameEnabled = false;
    QString info() const;
    QString restrictionCaption() const;

    // Every action first checks that no other window holds an edit (message 6) and that the
    // logged-in user holds right 1 (text 344).
    bool mayAct();
    bool add();
    bool modify(int user); // the user chosen in the picker; 0: nothing
    bool remove(int user); // asks first; user 1 cannot go (message 13)

    // The user typed in the first password box: the confirmation is emptied.
    void passwordTyped(const QString& text);
    // A check box changed by the user (not by loading a user). Ticking the restricted group asks
    // `pickGroup`; nothing chosen leaves it unticked.
    void toggled(int box, bool on, const std::function<Group()>& pickGroup = {});

    enum class Refusal { None, BlankName, NameTaken, PasswordsDiffer };
    // Checks, writes and goes idle; on a refusal the message was shown and the edit goes on.
    Refusal validate();
    void abandon();

    // The group label for a loaded restriction (the groups come with their own module).
    std::function<QString(int)> groupLabel;

private:
    void startEditing(int user);
    void goIdle();

    AppContext& m_ctx;
    EditSession m_session;
    bool m_warned = false; // message 134 shown in this edit
};
