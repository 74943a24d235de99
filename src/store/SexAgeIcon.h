#pragma once
#include <QString>

// The picture of a person in lists: by sex, a child's between 1 and 17 years. Every subsystem
// that lists persons uses it, so it sits below them all.
enum class SexAgeIcon { None, Man, Woman, Boy, Girl };
SexAgeIcon iconeSexeAge(const QString& sex, int age);
