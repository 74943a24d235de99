#pragma once
#include "directory/DirectorySearch.h"

#include <QString>
#include <optional>
#include <vector>

class AppContext;

// Birthdays and the reminders of the day, read from masked persons: a birth date hidden from the
// logged-in user never makes a birthday.
namespace Birthdays {

// A row of the birthday list.
struct Row {
    int member = 0;
    QString birthDate; // as stored, "dd/mm/yyyy"
    // The age reached this year; none for a date that is not a real date or lies ahead.
    std::optional<int> ageThisYear;
    int age = 0; // today, for the sex-and-age picture (0: none)
    QString sex;
    QString name;  // surname first
    QString phone; // the mobile, else the home telephone
    QString email;
    bool today = false; // the birthday is today
};

// The current persons born in `month` (1 to 12), in the order of their birth-date texts (the
// older first for the same day).
std::vector<Row> ofMonth(const DirectorySearch::Scan& scan, int month, const QString& today);

// RappelAnniversaires: "Anniversaire(s) à fêter aujourd'hui :" and a line per person, "NAME (N
// ans)"; empty when nobody's birthday is today.
QString reminder(const DirectorySearch::Scan& scan, const QString& today);

// RappelVisites: "Visite(s) pastorale(s) prévue(s) aujourd'hui :" and a line per visit the
// logged-in user's linked person leads today, "NAME à 14h30", in the files the user may read;
// empty when there is none, nobody is logged in or no person is linked to the user.
QString visitReminder(AppContext& ctx);

} // namespace Birthdays
