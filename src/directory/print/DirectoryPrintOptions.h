#pragma once
#include "store/OptionFlags.h"

// The directory print options: 15 "O"/"N" characters, line 3 of "Config.OVL".
//  1 photo  2 address  3 home telephone  4 fax  5 mobile  6 work telephone  7 e-mail
//  8 confidential data kept  9 birth date and age  10 baptism  11 first association (with first
// contact and participation)  12 second association  13 groups  14 "O" while the options window
// is open, "N" once abandoned  15 reserved.
class DirectoryPrintOptions : public OptionFlags {
public:
    static constexpr int Length = 15;
    static QString defaults() { return QStringLiteral("N") + QString(14, QLatin1Char('O')); }

    explicit DirectoryPrintOptions(const QString& text = defaults()) : OptionFlags(defaults(), text) {}
};
