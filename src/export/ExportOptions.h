#pragma once
#include "store/OptionFlags.h"

#include <array>

// The member export options: 30 "O"/"N" characters, line 4 of "Config.OVL".
//  1 heads of household only    2 all members    3, 4 members of the first, second association
//  5 former members too          6-16 columns (birth name ... e-mail)    17 confidential data kept
// 18 baptism  19 pastoral person in charge  20 participation and first association  21 second
// association  22 "O" while the options window is open, "N" once abandoned  23-30 reserved "O".
class ExportOptions : public OptionFlags {
public:
    static constexpr int Length = 30;
    static QString defaults() { return QStringLiteral("OOOON") + QString(25, QLatin1Char('O')); }

    explicit ExportOptions(const QString& text = defaults()) : OptionFlags(defaults(), text) {}

    // What the options window shows and stores: its 18 check boxes (`Check1(0)` to `Check1(17)`)
    // and the chosen member option (`Option1(0)` "Tous", 1 first association, 2 second, 3 both).
    struct Form {
        std::array<bool, 18> checks{};
        int members = 0;
        // The enablings that follow the choices: former members only with "Tous"; the four
        // member options not with heads of household only (which means "Tous").
        bool formerEnabled() const { return members == 0; }
        bool membersEnabled() const { return !checks[0]; }
        // A change of the member option or of "Chefs de foyer seulement", as the window applies it.
        void chooseMembers(int option);
        void setHeadsOnly(bool on);
    };
    Form form() const;
    // Positions 1 to 21 from the window (22 to 30 as they were).
    void store(const Form& form);
};
