#pragma once
#include "directory/MemberRecord.h"
#include "store/SexAgeIcon.h"

#include <QString>

class AppContext;

// The rules every reader of a person applies.

// Surname then first name ("MARTIN Paul"), or first name then surname ("Paul MARTIN").
enum class NameOrder { SurnameFirst, FirstNameFirst };

// The sort code: 6 characters of the 25-character surname, 4 of the first name, upper case;
// 10 spaces for a free record.
QString CodeMembre(const MemberFields& m);
// The same from the stored bytes of a record (673 bytes), for scans of the whole file.
QByteArray codeMembreBytes(const char* record);

// Belongs to neither association and left church life (or left an association without ever
// having a date of participation).
bool EstAncien(const MemberFields& m);

// The "*" of a former member in front of `Nom`, put or removed to agree with `EstAncien`.
void AppliquerMarqueAncien(MemberFields& m);

// Whole years from a "dd/mm/yyyy" date to today (`Dates::age`); 0 for a blank date or one later
// than today, which lists show as no age.
int AgeEnAnnees(const QString& date, const QString& today);

QString NomAffiche(const MemberFields& m, NameOrder order);

// The civility written in full (catalogue texts 96 and 347); unknown values come back unchanged.
QString CiviliteLongue(AppContext& ctx, const QString& civility);

// Label of the family situation (catalogue text 53), the label of code 0 for an unknown code.
QString LibelleSituationFamiliale(AppContext& ctx, const MemberFields& m);
QString LibelleSituationFamiliale(AppContext& ctx, int code);

// Label of a reason for leaving (catalogue text 147 + structure kind); empty for 99 and unknown values.
QString LibelleRaisonSortie(AppContext& ctx, int reason);

// "Baptisé(e) le … par … à …", empty when nothing is known of the baptism.
QString TexteBapteme(AppContext& ctx, const MemberFields& m);

// Photo and notes names: "Photo 007.jpg", "Notes007_00012.txt".
QString nomPhoto(int member);
QString nomNote(int user, int member);
