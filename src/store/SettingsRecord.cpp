/*
 * Reads the structure kind from the first character of TypeStructure, and repairs an empty or
 * non-digit value, or "0", to "1".
 */
#include "store/SettingsRecord.h"

int SettingsRecord::structureKind() {
    const QChar c = TypeStructure.isEmpty() ? QChar() : TypeStructure.at(0);
    if (c < QLatin1Char('1') || c > QLatin1Char('9')) {
        TypeStructure = QStringLiteral("1");
        return 1;
    }
    return c.unicode() - '0';
}
