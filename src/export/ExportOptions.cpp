/*
 * Converts between the option text's positions 1 to 21 and the options window's check boxes and
 * member choice.
 */
#include "export/ExportOptions.h"

void ExportOptions::Form::chooseMembers(int option) {
    members = option;
    if (!formerEnabled()) checks[1] = false;
}

void ExportOptions::Form::setHeadsOnly(bool on) {
    checks[0] = on;
    if (on) chooseMembers(0);
}

ExportOptions::Form ExportOptions::form() const {
    Form f;
    f.checks[0] = on(1);
    for (int k = 1; k < 18; ++k)
        f.checks[k] = on(k + 4);
    // "All members" wins over the association flags. Example: 2 "N", 3 "O", 4 "N" gives 1; all
    // three "N" leaves 0. Heads only then forces 0.
    if (on(2))
        f.members = 0;
    else if (on(3) && on(4))
        f.members = 3;
    else if (on(3))
        f.members = 1;
    else if (on(4))
        f.members = 2;
    if (f.checks[0]) f.members = 0;
    return f;
}

void ExportOptions::store(const Form& f) {
    set(1, f.checks[0]);
    set(2, f.members == 0);
    set(3, f.members == 0 || f.members == 1 || f.members == 3);
    set(4, f.members == 0 || f.members == 2 || f.members == 3);
    for (int k = 1; k < 18; ++k)
        set(k + 4, f.checks[k]);
}
