/*
 * Maps a sex code and an age to a list picture; only ages 1 to 17 give a child's picture.
 */
#include "store/SexAgeIcon.h"

SexAgeIcon iconeSexeAge(const QString& sex, int age) {
    const bool child = age >= 1 && age <= 17;
    if (sex == QLatin1String("M")) return child ? SexAgeIcon::Boy : SexAgeIcon::Man;
    if (sex == QLatin1String("F")) return child ? SexAgeIcon::Girl : SexAgeIcon::Woman;
    return SexAgeIcon::None;
}
